// SPDX-License-Identifier: MIT
#include "JsonCodec.h"

#include <QVariantList>
#include <QVariantMap>

#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>

namespace orvel {

namespace {

// A hostile or broken file must not exhaust the stack.
constexpr int maxDepth = 256;

// A recursive descent parser over one forward-moving cursor, p_. Each parsing method starts at the
// first byte of its item and leaves the cursor just past it. A false return ends the whole decode:
// the cursor is not put back and the output may be half set, so callers must pass the failure up
// and not try something else.
class Decoder {
public:
    explicit Decoder(QByteArrayView text) : p_(text.data()), end_(text.data() + text.size()) {}

    std::optional<QVariant> document()
    {
        skipSpace();
        QVariant v;
        if (!value(v, 0))
            return std::nullopt;
        skipSpace();
        // Only white space may follow the value, so "1 2" fails as a whole.
        if (p_ != end_)
            return std::nullopt;
        return v;
    }

private:
    void skipSpace()
    {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    // What follows the word is not looked at here: in "truex" the word matches, and the caller
    // fails on the x, where it expects a comma, a closing bracket or the end.
    bool literal(const char *word)
    {
        for (const char *w = word; *w; ++w, ++p_)
            if (p_ == end_ || *p_ != *w)
                return false;
        return true;
    }

    bool value(QVariant &out, int depth)
    {
        // The outermost value has depth 0 and values inside the nth nested container have depth n.
        // A 257th container may thus still open, but a value in it has depth 257 and is refused.
        if (p_ == end_ || depth > maxDepth)
            return false;
        switch (*p_) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            QString s;
            if (!string(s))
                return false;
            out = s;
            return true;
        }
        case 't':
            // Set before the word is checked, which does no harm because document() drops the
            // value on failure.
            out = true;
            return literal("true");
        case 'f':
            out = false;
            return literal("false");
        case 'n':
            out = QVariant();
            return literal("null");
        default:
            // Also the way out for stray bytes: number() refuses whatever does not begin with a
            // minus sign or a digit.
            return number(out);
        }
    }

    bool object(QVariant &out, int depth)
    {
        ++p_; // {
        QVariantMap map;
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = map;
            return true;
        }
        for (;;) {
            skipSpace();
            QString key;
            if (p_ == end_ || *p_ != '"' || !string(key))
                return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':')
                return false;
            ++p_;
            skipSpace();
            QVariant v;
            if (!value(v, depth))
                return false;
            // A repeated key replaces the earlier value, so the last one wins. The map sorts by
            // key, so the order in the text is not kept.
            map.insert(key, v);
            skipSpace();
            if (p_ == end_)
                return false;
            if (*p_ == ',') {
                // The loop now demands another key, which is why a trailing comma as in {"a":1,}
                // is refused.
                ++p_;
                continue;
            }
            if (*p_ != '}')
                return false;
            ++p_;
            out = map;
            return true;
        }
    }

    bool array(QVariant &out, int depth)
    {
        ++p_; // [
        QVariantList list;
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out = list;
            return true;
        }
        for (;;) {
            skipSpace();
            QVariant v;
            if (!value(v, depth))
                return false;
            list.append(v);
            skipSpace();
            if (p_ == end_)
                return false;
            if (*p_ == ',') {
                // A value must follow: in [1,] the bracket reaches number(), which refuses it.
                ++p_;
                continue;
            }
            if (*p_ != ']')
                return false;
            ++p_;
            out = list;
            return true;
        }
    }

    bool hex4(char16_t &unit)
    {
        // Checked once for all four digits, so the loop needs no end test.
        if (end_ - p_ < 4)
            return false;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            const char c = *p_;
            // Each digit pushes the earlier ones up by four bits: "00e9" gives 14, then 14 * 16 +
            // 9 = 233.
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= unsigned(c - 'A' + 10);
            else
                return false;
        }
        unit = char16_t(v);
        return true;
    }

    // "\ud800" alone is valid JSON but names no character: it could not be
    // written back as UTF-8, so what was read would change at the next write.
    // It stands for an unknown character, as invalid UTF-8 already does.
    static QString withoutLoneSurrogates(QString s)
    {
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s.at(i);
            // A proper pair is stepped over as one; otherwise its low half would be taken for a
            // lone one in the next round.
            if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                s[i] = QChar::ReplacementCharacter;
        }
        return s;
    }

    bool string(QString &out)
    {
        ++p_; // "
        QByteArray utf8;
        QString result;
        // Plain bytes are gathered and decoded as a run, because a character of several UTF-8
        // bytes cannot be converted one byte at a time.
        auto flush = [&] {
            if (!utf8.isEmpty()) {
                result += QString::fromUtf8(utf8);
                utf8.clear();
            }
        };
        while (p_ != end_) {
            const char c = *p_++;
            if (c == '"') {
                flush();
                out = withoutLoneSurrogates(std::move(result));
                return true;
            }
            // Control characters must be escaped. Without the cast, UTF-8 bytes from 0x80 up would
            // be negative where char is signed, and be refused too.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                utf8.append(c);
                continue;
            }
            if (p_ == end_)
                return false;
            const char e = *p_++;
            char simple = 0;
            switch (e) {
            case '"': simple = '"'; break;
            case '\\': simple = '\\'; break;
            case '/': simple = '/'; break;
            case 'b': simple = '\b'; break;
            case 'f': simple = '\f'; break;
            case 'n': simple = '\n'; break;
            case 'r': simple = '\r'; break;
            case 't': simple = '\t'; break;
            case 'u': {
                char16_t unit;
                if (!hex4(unit))
                    return false;
                // The bytes gathered so far come before this unit, so they must be written out
                // first to keep the order.
                flush();
                result += QChar(unit);
                continue;
            }
            default:
                return false;
            }
            utf8.append(simple);
        }
        // The text ended before the closing quote.
        return false;
    }

    // Walks the JSON grammar by hand first, as the conversions below accept forms that JSON does
    // not. A fraction or an exponent makes the result a double even when its value is whole, so
    // 1.0 and 1 keep different types.
    bool number(QVariant &out)
    {
        const char *start = p_;
        bool isInteger = true;
        if (p_ != end_ && *p_ == '-')
            ++p_;
        if (p_ == end_)
            return false;
        if (*p_ == '0') {
            // Nothing may follow a leading zero but a fraction or an exponent: in "01" the 1 is
            // left over and the caller fails on it.
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
        } else {
            return false;
        }
        if (p_ != end_ && *p_ == '.') {
            isInteger = false;
            ++p_;
            const char *digits = p_;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
            if (p_ == digits)
                return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            isInteger = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            const char *digits = p_;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
            if (p_ == digits)
                return false;
        }
        if (isInteger) {
            qint64 v = 0;
            auto [ptr, ec] = std::from_chars(start, p_, v);
            if (ec == std::errc() && ptr == p_) {
                out = QVariant::fromValue<qlonglong>(v);
                return true;
            }
            // Too large for 64 bits: keep it as the nearest double.
        }
        bool ok = false;
        const double d = QByteArray(start, p_ - start).toDouble(&ok);
        // An overflow such as 1e999 clears ok but gives infinity, which is kept; encodeDouble
        // would write it as null.
        if (!ok && !std::isinf(d))
            return false;
        out = d;
        return true;
    }

    // Both point into the caller's text, which must outlive the decoder.
    const char *p_;
    const char *end_;
};

// Escapes byte by byte over the UTF-8 form. That cannot split a character, since the bytes of a
// multi-byte sequence are all 0x80 or above and are copied as they are.
void encodeString(QByteArray &out, const QString &s)
{
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void encodeDouble(QByteArray &out, double d)
{
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
    QByteArray text(buf, ec == std::errc() ? ptr - buf : 0);
    // 3.0 comes out as "3", which the decoder would read as an integer; "3.0" keeps it a double.
    if (!text.contains('.') && !text.contains('e') && !text.contains('E'))
        text += ".0";
    out += text;
}

void newline(QByteArray &out, bool indented, int depth)
{
    if (!indented)
        return;
    out += '\n';
    out += QByteArray(depth * 2, ' ');
}

// Writes one value and recurses into containers. The depth only sets the indentation and, unlike
// in the decoder, is not limited.
void encode(QByteArray &out, const QVariant &v, bool indented, int depth)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        encodeString(out, v.toString());
        return;
    case QMetaType::Bool:
        out += v.toBool() ? "true" : "false";
        return;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        out += QByteArray::number(v.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        out += QByteArray::number(v.toULongLong());
        return;
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        // Beyond the signed 64-bit range the decoder would read a double anyway, so the number is
        // written as one.
        if (u <= qulonglong(std::numeric_limits<qint64>::max()))
            out += QByteArray::number(u);
        else
            encodeDouble(out, double(u));
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        encodeDouble(out, v.toDouble());
        return;
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        if (map.isEmpty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        // The map iterates in key order, so equal maps give the same text.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!first)
                out += ',';
            first = false;
            newline(out, indented, depth + 1);
            encodeString(out, it.key());
            out += indented ? ": " : ":";
            encode(out, it.value(), indented, depth + 1);
        }
        // Back at the container's own depth, so the closing brace lines up with the line that
        // opened it.
        newline(out, indented, depth);
        out += '}';
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // A string list becomes a list of string variants here, so both types share the loop.
        const QVariantList list = v.toList();
        if (list.isEmpty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const QVariant &item : list) {
            if (!first)
                out += ',';
            first = false;
            newline(out, indented, depth + 1);
            encode(out, item, indented, depth + 1);
        }
        newline(out, indented, depth);
        out += ']';
        return;
    }
    default:
        // An invalid variant, which is how null is decoded, ends here, and so does a type with no
        // case above: it is written as null without an error.
        out += "null";
    }
}

} // namespace

// An empty optional means the text was refused; the text "null" gives an optional that holds an
// invalid QVariant. Callers have to tell the two apart.
std::optional<QVariant> jsonDecode(QByteArrayView text)
{
    return Decoder(text).document();
}

QByteArray jsonEncode(const QVariant &value, bool indented)
{
    QByteArray out;
    encode(out, value, indented, 0);
    // Only the indented form ends in a line break; the compact one adds no white space between
    // tokens.
    if (indented)
        out += '\n';
    return out;
}

} // namespace orvel
