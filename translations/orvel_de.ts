<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Capture ready</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>Aufnahme bereit</translation>
    </message>
    <message>
        <source>%1 · Ctrl+V to paste</source>
        <translation>%1 · Strg+V zum Einfügen</translation>
    </message>
    <message>
        <source>Capture failed</source>
        <translation>Aufnahme fehlgeschlagen</translation>
    </message>
    <message>
        <source>Paste cancelled</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, %2 the folder it is stored in</extracomment>
        <translation>Einfügen abgebrochen</translation>
    </message>
    <message>
        <source>%1 · kept in %2, Ctrl+V still works</source>
        <translation>%1 · in %2 gespeichert, Strg+V funktioniert weiterhin</translation>
    </message>
    <message>
        <source>a terminal cannot take a picture</source>
        <translation>ein Terminal nimmt keine Bilder an</translation>
    </message>
    <message>
        <source>a terminal cannot take a file</source>
        <translation>ein Terminal nimmt keine Dateien an</translation>
    </message>
    <message>
        <source>this desktop does not let Orvel type</source>
        <extracomment>The reason in &quot;Not pasted&quot;&apos;s notification</extracomment>
        <translation>diese Arbeitsumgebung lässt Orvel keine Tasten senden</translation>
    </message>
    <message>
        <source>the paste keystroke could not be sent</source>
        <extracomment>The reason in &quot;Not pasted&quot;&apos;s notification</extracomment>
        <translation>der Tastendruck zum Einfügen konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>Not pasted</source>
        <extracomment>Notification title: the capture (feminine in French) was not pasted</extracomment>
        <translation>Nicht eingefügt</translation>
    </message>
    <message>
        <source>%1 · %2; it is on the clipboard, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, %2 the reason, such as &quot;a terminal cannot take a file&quot;</extracomment>
        <translation>%1 · %2; sie liegt in der Zwischenablage, Strg+V fügt sie anderswo ein</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <extracomment>Title of the notification that says why launching at login could not be set</extracomment>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>Shortcut unavailable</source>
        <translation>Tastenkürzel nicht verfügbar</translation>
    </message>
    <message>
        <source>%1: already in use. Menu → %2 to choose another one.</source>
        <extracomment>%1 names the captures whose shortcut is taken, %2 is the menu entry &quot;Settings…&quot;</extracomment>
        <translation>%1: bereits belegt. Menü → %2, um ein anderes zu wählen.</translation>
    </message>
    <message>
        <source>Settings could not be read</source>
        <extracomment>Notification title: the settings file could not be read, and the settings are back to their defaults</extracomment>
        <translation>Einstellungen nicht lesbar</translation>
    </message>
    <message>
        <source>The unreadable file was moved to %1; the settings are back to their defaults.</source>
        <extracomment>Notification body; %1 is the full path of the copy the unreadable settings file was moved to</extracomment>
        <translation>Die unlesbare Datei wurde nach %1 verschoben; die Einstellungen stehen wieder auf ihren Vorgaben.</translation>
    </message>
    <message>
        <source>The program took nothing from the clipboard; the capture is still there, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body: the paste keystroke went out, but the program read nothing of the clipboard</extracomment>
        <translation>Das Programm hat nichts aus der Zwischenablage genommen; die Aufnahme liegt noch dort, Strg+V fügt sie anderswo ein</translation>
    </message>
    <message>
        <source>%1 took nothing from the clipboard; the capture is still there, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body; %1 is the program the paste went to, such as &quot;Thunar&quot;</extracomment>
        <translation>%1 hat nichts aus der Zwischenablage genommen; die Aufnahme liegt noch dort, Strg+V fügt sie anderswo ein</translation>
    </message>
    <message>
        <source>Shortcuts unavailable</source>
        <extracomment>Notification title: no shortcut works, because a service of the desktop did not answer</extracomment>
        <translation>Tastenkürzel nicht verfügbar</translation>
    </message>
    <message>
        <source>%1 did not answer. The commands orvel capture-interactive and orvel capture-screen still work.</source>
        <extracomment>Notification body; %1 names the service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;</extracomment>
        <translation>%1 hat nicht geantwortet. Die Befehle orvel capture-interactive und orvel capture-screen funktionieren weiterhin.</translation>
    </message>
</context>
<context>
    <name>CaptureCommand</name>
    <message>
        <source>usage: orvel capture [--full-screen | --rect x,y,w,h | --window id]
  --full-screen    the screen under the pointer (the default)
  --rect x,y,w,h   an area, counted from the primary screen&apos;s top-left corner
  --window id      one window with its frame (id decimal or 0x hexadecimal)
                   without a compositing manager, whatever covers it shows in the picture
Prints the stored JPEG&apos;s path, then its pixel size and file size.
</source>
        <extracomment>`orvel capture --help`: keep the options and the columns; translate the words</extracomment>
        <translation>Aufruf: orvel capture [--full-screen | --rect x,y,w,h | --window id]
  --full-screen    der Bildschirm unter dem Mauszeiger (Vorgabe)
  --rect x,y,w,h   ein Bereich, gezählt ab der linken oberen Ecke des Hauptbildschirms
  --window id      ein Fenster mit Rahmen (id dezimal oder hexadezimal mit 0x)
                   ohne Compositing-Manager erscheint im Bild, was das Fenster verdeckt
Gibt den Pfad des gespeicherten JPEG aus, dann seine Größe in Pixeln und seine Dateigröße.
</translation>
    </message>
    <message>
        <source>%1 (resized)</source>
        <extracomment>%1 is the capture&apos;s size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>%1 (verkleinert)</translation>
    </message>
</context>
<context>
    <name>CaptureError</name>
    <message>
        <source>orvel-capture did not finish within %1 s and was stopped.</source>
        <translation>orvel-capture wurde nicht innerhalb von %1&#xa0;s fertig und wurde beendet.</translation>
    </message>
    <message>
        <source>No temporary folder for the capture: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>Kein temporärer Ordner für die Aufnahme: %1.</translation>
    </message>
    <message>
        <source>orvel-capture produced nothing.</source>
        <translation>orvel-capture hat nichts geliefert.</translation>
    </message>
    <message>
        <source>orvel-capture produced nothing: %1.</source>
        <translation>orvel-capture hat nichts geliefert: %1.</translation>
    </message>
    <message>
        <source> Check access to the X11 display.</source>
        <extracomment>Follows &quot;orvel-capture produced nothing.&quot; in the same message</extracomment>
        <translation> Prüfen Sie den Zugriff auf die X11-Anzeige.</translation>
    </message>
    <message>
        <source>The area is not on any screen.</source>
        <translation>Der Bereich liegt auf keinem Bildschirm.</translation>
    </message>
    <message>
        <source>Unreadable picture.</source>
        <translation>Bild nicht lesbar.</translation>
    </message>
    <message>
        <source>Cannot save the capture in %1: %2.</source>
        <extracomment>%1 is a folder, %2 the system&apos;s reason</extracomment>
        <translation>Die Aufnahme kann nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Encoding failed.</source>
        <translation>Kodierung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Unexpected error.</source>
        <translation>Unerwarteter Fehler.</translation>
    </message>
    <message>
        <source>Unexpected error: %1.</source>
        <translation>Unerwarteter Fehler: %1.</translation>
    </message>
    <message>
        <source>The desktop asked whether programs may take screenshots, and no answer came within %1 s: the capture was given up. Capture again to answer it.</source>
        <translation>Die Arbeitsumgebung hat gefragt, ob Programme Bildschirmfotos aufnehmen dürfen, und innerhalb von %1 s kam keine Antwort: Die Aufnahme wurde aufgegeben. Nehmen Sie erneut auf, um die Frage zu beantworten.</translation>
    </message>
    <message>
        <source>The desktop does not let Orvel take screenshots: when it asked whether programs may take them, the answer was no. Orvel&apos;s README (GNOME) tells how to allow them again.</source>
        <translation>Die Arbeitsumgebung erlaubt Orvel keine Bildschirmfotos: Auf ihre Frage, ob Programme welche aufnehmen dürfen, lautete die Antwort Nein. Orvels README (GNOME) erklärt, wie man sie wieder erlaubt.</translation>
    </message>
</context>
<context>
    <name>CaptureResult</name>
    <message>
        <source>%1×%2 · %3 KB</source>
        <extracomment>A capture&apos;s size: %1×%2 pixels, %3 kibibytes (KB as desktops write file sizes)</extracomment>
        <translation>%1×%2 · %3&#xa0;KB</translation>
    </message>
</context>
<context>
    <name>CommandAnswer</name>
    <message>
        <source>orvel: the capture was cancelled</source>
        <extracomment>Printed in a terminal when the user cancelled `orvel capture-interactive`</extracomment>
        <translation>orvel: die Aufnahme wurde abgebrochen</translation>
    </message>
    <message>
        <source>orvel: the running Orvel gave no outcome within %1 s</source>
        <extracomment>Printed in a terminal; %1 is a number of seconds</extracomment>
        <translation>orvel: das laufende Orvel hat binnen %1 s kein Ergebnis gemeldet</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Orvel turns a screenshot into a compact JPEG in %1 and pastes it
where you click next.
</source>
        <extracomment>`orvel --help`, its first lines; %1 is the captures folder, such as ~/Pictures/Orvel</extracomment>
        <translation>Orvel macht aus einer Bildschirmaufnahme ein kompaktes JPEG in %1 und fügt es
dort ein, wo Sie als Nächstes klicken.
</translation>
    </message>
    <message>
        <source>one of the commands above</source>
        <extracomment>`orvel --help`: what the command argument is</extracomment>
        <translation>einer der obigen Befehle</translation>
    </message>
    <message>
        <source>orvel: unknown command %1</source>
        <extracomment>%1 is what the user typed</extracomment>
        <translation>orvel: unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>Commands:
  (none)                start Orvel in the system tray (Ctrl+Alt+Super+4: pick a
                        window or an area, Ctrl+Alt+Super+5: the screen under the pointer)
  orvel settings        open the settings window (starting Orvel if needed)
  orvel capture-interactive
  orvel capture-screen  start a capture in the running Orvel, as its shortcuts do
                        (for desktops where you bind them in the keyboard settings),
                        and print its outcome as orvel capture does; they wait %1 s
                        at most, and a cancelled capture ends with status %2
  orvel capture [--full-screen | --rect x,y,w,h | --window id]
                        one capture from a shell; prints the stored file
  orvel defaults read [key]
  orvel defaults write key [--int|--double|--bool|--string] value
  orvel defaults delete key
                        read and edit the settings</source>
        <extracomment>`orvel --help`: keep the commands and the columns; translate the words. %1 is a number of seconds, %2 an exit status</extracomment>
        <translation>Befehle:
  (keiner)              Orvel im Infobereich starten (Strg+Alt+Super+4: ein Fenster oder einen
                        Bereich wählen, Strg+Alt+Super+5: der Bildschirm unter dem Mauszeiger)
  orvel settings        das Einstellungsfenster öffnen (startet Orvel bei Bedarf)
  orvel capture-interactive
  orvel capture-screen  im laufenden Orvel eine Aufnahme starten, wie seine Tastenkürzel
                        (für Arbeitsumgebungen, in denen Sie sie in den Tastatureinstellungen zuweisen),
                        und ihr Ergebnis wie orvel capture ausgeben; sie warten höchstens %1 s,
                        und eine abgebrochene Aufnahme endet mit dem Status %2
  orvel capture [--full-screen | --rect x,y,w,h | --window id]
                        eine Aufnahme aus einer Shell; gibt die gespeicherte Datei aus
  orvel defaults read [Schlüssel]
  orvel defaults write Schlüssel [--int|--double|--bool|--string] Wert
  orvel defaults delete Schlüssel
                        die Einstellungen lesen und ändern</translation>
    </message>
</context>
<context>
    <name>DefaultsCommand</name>
    <message>
        <source>usage:
  orvel defaults read [key]
  orvel defaults write key [--int|--double|--bool|--string] value
  orvel defaults delete key
</source>
        <extracomment>`orvel defaults --help`: translate the words &quot;key&quot; and &quot;value&quot; only</extracomment>
        <translation>Aufruf:
  orvel defaults read [Schlüssel]
  orvel defaults write Schlüssel [--int|--double|--bool|--string] Wert
  orvel defaults delete Schlüssel
</translation>
    </message>
    <message>
        <source>no value stored for key &quot;%1&quot;</source>
        <translation>kein Wert für den Schlüssel „%1“ gespeichert</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an integer</source>
        <translation>„%1“ ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>„%1“ ist keine Zahl</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a boolean (true, false, yes, no, 1 or 0)</source>
        <extracomment>Keep the words true, false, yes and no: they are what the command understands</extracomment>
        <translation>„%1“ ist kein Wahrheitswert (true, false, yes, no, 1 oder 0)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value of %2 (possible values: %3)</source>
        <extracomment>%1 is the value given, %2 the setting&apos;s key, %3 the values it takes</extracomment>
        <translation>„%1“ ist kein Wert von %2 (mögliche Werte: %3)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut (key code:modifiers, for example %2)</source>
        <extracomment>%2 is a stored shortcut such as 21:6400</extracomment>
        <translation>„%1“ ist kein Tastenkürzel (Tastencode:Sondertasten, zum Beispiel %2)</translation>
    </message>
    <message>
        <source>warning: Orvel reads &quot;%1&quot; as %2; this value will count as zero</source>
        <extracomment>%1 is a setting&apos;s key, %2 a type flag such as --int</extracomment>
        <translation>Warnung: Orvel liest „%1“ als %2; dieser Wert zählt als null</translation>
    </message>
    <message>
        <source>too many arguments</source>
        <translation>zu viele Argumente</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>a key and a value are needed</source>
        <translation>Schlüssel und Wert werden benötigt</translation>
    </message>
    <message>
        <source>the key is empty</source>
        <translation>der Schlüssel ist leer</translation>
    </message>
    <message>
        <source>a key is needed</source>
        <translation>ein Schlüssel wird benötigt</translation>
    </message>
    <message>
        <source>missing action</source>
        <extracomment>The action is read, write or delete</extracomment>
        <translation>Aktion fehlt</translation>
    </message>
    <message>
        <source>unknown action %1</source>
        <translation>unbekannte Aktion %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: %2 is not the code of a key it takes</source>
        <extracomment>%1 is the value given, such as 99999:4096; %2 its key code, the number before the colon</extracomment>
        <translation>„%1“ ist kein Tastenkürzel, das Orvel verwenden kann: %2 ist nicht der Code einer Taste, die es annimmt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: its modifiers are a sum of %2, and nothing else</source>
        <extracomment>%1 is the value given; %2 lists the modifiers with their numbers, such as &quot;Ctrl 4096, Alt 2048, Shift 512, Super 256&quot;</extracomment>
        <translation>„%1“ ist kein Tastenkürzel, das Orvel verwenden kann: Die Sondertasten sind eine Summe aus %2, sonst nichts</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: it needs Ctrl, Alt or Super (its modifiers are a sum of %2)</source>
        <extracomment>%1 is the value given; %2 lists the modifiers with their numbers, such as &quot;Ctrl 4096, Alt 2048, Shift 512, Super 256&quot;</extracomment>
        <translation>„%1“ ist kein Tastenkürzel, das Orvel verwenden kann: Es braucht Strg, Alt oder Super (die Sondertasten sind eine Summe aus %2)</translation>
    </message>
    <message>
        <source>%1 must be between %2 and %3</source>
        <extracomment>%1 is a setting&apos;s key, %2 and %3 the smallest and the largest value it takes</extracomment>
        <translation>%1 muss zwischen %2 und %3 liegen</translation>
    </message>
    <message>
        <source>could not read %1: %2</source>
        <extracomment>%1 is the settings file, %2 the system&apos;s reason, such as &quot;Permission denied&quot;</extracomment>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>could not save %1: %2</source>
        <extracomment>%1 is the settings file, %2 the system&apos;s reason, such as &quot;Read-only file system&quot;</extracomment>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>warning: %1 could not be read and was moved to %2; the settings it held are back to their defaults</source>
        <extracomment>%1 is the settings file, %2 the full path of the copy it was moved to</extracomment>
        <translation>Warnung: %1 konnte nicht gelesen werden und wurde nach %2 verschoben; die darin gespeicherten Einstellungen stehen wieder auf ihren Vorgaben</translation>
    </message>
</context>
<context>
    <name>GnomeCustomShortcuts</name>
    <message>
        <source>in GNOME&apos;s keyboard settings</source>
        <extracomment>Where a GNOME user adds custom shortcuts; follows &quot;bound&quot;, as in &quot;Ctrl+Alt+Super+4 — bound in GNOME&apos;s keyboard settings&quot;</extracomment>
        <translation>in den Tastatureinstellungen von GNOME</translation>
    </message>
</context>
<context>
    <name>HotkeyManager</name>
    <message>
        <source>Interactive capture</source>
        <extracomment>The capture where the user picks a window or drags a rectangle; a menu entry and a settings row</extracomment>
        <translation>Interaktive Aufnahme</translation>
    </message>
    <message>
        <source>Full screen</source>
        <extracomment>The capture of the whole screen under the pointer; a menu entry and a settings row</extracomment>
        <translation>Ganzer Bildschirm</translation>
    </message>
</context>
<context>
    <name>KWinActivationWatch</name>
    <message>
        <source>Orvel: cancel the waiting paste</source>
        <extracomment>The name of Escape&apos;s shortcut in KDE&apos;s shortcut settings while a paste waits for the click</extracomment>
        <translation>Orvel: wartendes Einfügen abbrechen</translation>
    </message>
</context>
<context>
    <name>KWinRoutes</name>
    <message>
        <source>KDE&apos;s portal service (xdg-desktop-portal-kde)</source>
        <extracomment>A service that did not answer; keep the program name in parentheses</extracomment>
        <translation>der Portaldienst von KDE (xdg-desktop-portal-kde)</translation>
    </message>
</context>
<context>
    <name>PasteArmer</name>
    <message>
        <source>Click where to paste · %1 s  (Esc cancels)</source>
        <extracomment>The countdown beside the pointer while Orvel waits for the click; %1 is the seconds left</extracomment>
        <translation>Zum Einfügen klicken · %1&#xa0;s  (Esc bricht ab)</translation>
    </message>
</context>
<context>
    <name>PortalProbe</name>
    <message>
        <source>the desktop portal (xdg-desktop-portal)</source>
        <extracomment>A service that did not answer; keep the program name in parentheses</extracomment>
        <translation>das Desktop-Portal (xdg-desktop-portal)</translation>
    </message>
</context>
<context>
    <name>QelAboutView</name>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Terms and components</source>
        <extracomment>A button that opens the licence and the list of components</extracomment>
        <translation>Bedingungen und Komponenten</translation>
    </message>
    <message>
        <source>About %1</source>
        <extracomment>The window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>Über %1</translation>
    </message>
</context>
<context>
    <name>QelArchive</name>
    <message>
        <source>link leading out of the folder: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>Verknüpfung führt aus dem Ordner heraus: %1</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>nicht genügend Speicher</translation>
    </message>
    <message>
        <source>name that is not UTF-8: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>Name ist nicht in UTF-8: %1</translation>
    </message>
    <message>
        <source>entry of a refused type: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>Eintrag eines unzulässigen Typs: %1</translation>
    </message>
</context>
<context>
    <name>QelErr</name>
    <message>
        <source>download refused (%1)</source>
        <extracomment>%1 is the cause, such as &quot;the server answered 404&quot;</extracomment>
        <translation>Download abgelehnt (%1)</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <extracomment>%1 is an HTTP status code</extracomment>
        <translation>der Server antwortete mit %1</translation>
    </message>
    <message numerus="yes">
        <source>more than %n bytes</source>
        <translation>
            <numerusform>mehr als %n Byte</numerusform>
            <numerusform>mehr als %n Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>redirected to an address that is not safe</source>
        <translation>Weiterleitung an eine unsichere Adresse</translation>
    </message>
    <message>
        <source>not finished within %1 s</source>
        <extracomment>%1 is a number of seconds</extracomment>
        <translation>nicht innerhalb von %1&#xa0;s abgeschlossen</translation>
    </message>
    <message>
        <source>invalid signature: the archive is not the one the maker signed</source>
        <translation>ungültige Signatur: Das Archiv ist nicht das, das der Herausgeber signiert hat</translation>
    </message>
    <message>
        <source>the archive holds no copy of this application</source>
        <translation>das Archiv enthält keine Kopie dieser Anwendung</translation>
    </message>
    <message>
        <source>the archive holds build %1, which is not newer than the installed build %2</source>
        <extracomment>%1 and %2 are build numbers</extracomment>
        <translation>das Archiv enthält Build %1, der nicht neuer ist als der installierte Build %2</translation>
    </message>
    <message>
        <source>%1 failed (exit status %2)</source>
        <extracomment>%1 is a program, %2 its exit status</extracomment>
        <translation>%1 ist fehlgeschlagen (Exit-Status %2)</translation>
    </message>
    <message>
        <source>%1 could not be started (%2)</source>
        <extracomment>%1 is a program, %2 the system&apos;s reason</extracomment>
        <translation>%1 konnte nicht gestartet werden (%2)</translation>
    </message>
    <message>
        <source>%1 crashed (%2)</source>
        <extracomment>%1 is a program, %2 the system&apos;s reason</extracomment>
        <translation>%1 ist abgestürzt (%2)</translation>
    </message>
    <message>
        <source>unpacking failed (%1)</source>
        <translation>Entpacken fehlgeschlagen (%1)</translation>
    </message>
</context>
<context>
    <name>QelKit</name>
    <message>
        <source>© 2026 The Orvel developers</source>
        <translation>© 2026 Die Orvel-Entwickler</translation>
    </message>
</context>
<context>
    <name>QelKitMenu</name>
    <message>
        <source>About %1</source>
        <extracomment>%1 is the app&apos;s name, Orvel</extracomment>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <extracomment>%1 is the app&apos;s name, Orvel</extracomment>
        <translation>%1 beenden</translation>
    </message>
    <message>
        <source>Settings…</source>
        <extracomment>The menu entry that opens the settings window</extracomment>
        <translation>Einstellungen …</translation>
    </message>
</context>
<context>
    <name>QelRemote</name>
    <message>
        <source>Updates could not be checked</source>
        <translation>Suche nach Aktualisierungen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Check the internet connection and try again.</source>
        <translation>Prüfen Sie die Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>%1 is up to date</source>
        <extracomment>An alert&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>%1 ist auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>Version %1 — no newer version for now.</source>
        <extracomment>%1 is the running version, such as 0.1.0</extracomment>
        <translation>Version %1 – derzeit gibt es keine neuere Version.</translation>
    </message>
    <message>
        <source>New version of %1: %2</source>
        <extracomment>An alert&apos;s title; %1 is the app&apos;s name, Orvel, %2 the new version</extracomment>
        <translation>Neue Version von %1: %2</translation>
    </message>
    <message>
        <source>You have version %1. The app will relaunch by itself.</source>
        <extracomment>%1 is the running version, such as 0.1.0</extracomment>
        <translation>Sie haben Version %1. Die Anwendung startet danach von selbst neu.</translation>
    </message>
    <message>
        <source>Update</source>
        <extracomment>A button: install the new version now</extracomment>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Later</source>
        <extracomment>A button: not now</extracomment>
        <translation>Später</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <extracomment>A button: do not offer this version again</extracomment>
        <translation>Diese Version überspringen</translation>
    </message>
</context>
<context>
    <name>QelSettingsShell</name>
    <message>
        <source>About</source>
        <extracomment>The settings window&apos;s page about the app</extracomment>
        <translation>Über</translation>
    </message>
    <message>
        <source>Settings</source>
        <extracomment>The settings window&apos;s page of settings</extracomment>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>%1 Settings</source>
        <extracomment>The settings window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>%1-Einstellungen</translation>
    </message>
</context>
<context>
    <name>QelUpdater</name>
    <message>
        <source>The update could not be installed</source>
        <translation>Die Aktualisierung konnte nicht installiert werden</translation>
    </message>
    <message>
        <source>You can download it from %1.</source>
        <extracomment>%1 is the web site the update comes from</extracomment>
        <translation>Sie können sie auch von %1 herunterladen.</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>%1 Settings</source>
        <extracomment>The settings window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>%1-Einstellungen</translation>
    </message>
    <message>
        <source>After this delay without a click, the paste is dropped — the capture stays in %1 and on the clipboard.</source>
        <extracomment>Under the paste timeout; %1 is the captures folder, such as ~/Pictures/Orvel</extracomment>
        <translation>Kommt in dieser Zeit kein Klick, wird das Einfügen abgebrochen – die Aufnahme bleibt in %1 und in der Zwischenablage.</translation>
    </message>
    <message>
        <source>This desktop does not let Orvel type the paste: the capture waits on the clipboard, Ctrl+V pastes it.</source>
        <translation>Diese Arbeitsumgebung lässt Orvel das Einfügen nicht eintippen: Die Aufnahme wartet in der Zwischenablage, Strg+V fügt sie ein.</translation>
    </message>
    <message>
        <source>This desktop does not tell when you move to another program: Orvel cannot wait for your click, Ctrl+V pastes the capture.</source>
        <translation>Diese Arbeitsumgebung meldet nicht, wann Sie zu einem anderen Programm wechseln: Orvel kann nicht auf Ihren Klick warten, Strg+V fügt die Aufnahme ein.</translation>
    </message>
    <message>
        <source>On this desktop Orvel cannot see clicks in other programs: &quot;wait for a click&quot; pastes when you switch to another window (a click into it does), and Ctrl+V pastes at any time.</source>
        <extracomment>&quot;wait for a click&quot; is the tray menu&apos;s &quot;Wait for a click (%1 s)&quot;</extracomment>
        <translation>In dieser Arbeitsumgebung sieht Orvel keine Klicks in anderen Programmen: „Auf einen Klick warten“ fügt ein, sobald Sie zu einem anderen Fenster wechseln (ein Klick hinein genügt), und Strg+V fügt jederzeit ein.</translation>
    </message>
    <message>
        <source>Default</source>
        <extracomment>A button: put the shortcut back to its default</extracomment>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Paste timeout</source>
        <extracomment>How long Orvel waits for the click before it gives up the paste</extracomment>
        <translation>Wartezeit fürs Einfügen</translation>
    </message>
    <message>
        <source>seconds</source>
        <extracomment>After the paste timeout&apos;s number field</extracomment>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>This desktop does not let programs set their own shortcuts: in its keyboard settings, bind your keys to the commands &quot;orvel capture-interactive&quot; and &quot;orvel capture-screen&quot;.</source>
        <extracomment>Keep the two commands as they are</extracomment>
        <translation>Diese Arbeitsumgebung lässt Programme keine eigenen Tastenkürzel festlegen: Weisen Sie in ihren Tastatureinstellungen Ihre Tasten den Befehlen „orvel capture-interactive“ und „orvel capture-screen“ zu.</translation>
    </message>
    <message>
        <source>Click a field, then type the shortcut. Esc cancels, Backspace restores the default. At least one modifier (Ctrl, Alt or Super) is needed.</source>
        <extracomment>Name the keys as the desktop&apos;s keyboard does in your language</extracomment>
        <translation>Klicken Sie in ein Feld und drücken Sie dann das Tastenkürzel. Esc bricht ab, die Rücktaste stellt die Vorgabe wieder her. Mindestens eine Sondertaste (Strg, Alt oder Super) ist nötig.</translation>
    </message>
    <message>
        <source>⚠️ Inactive shortcut: %1. It is already used by the system or another app.</source>
        <extracomment>%1 names the captures whose shortcut is taken, such as &quot;Interactive capture&quot;</extracomment>
        <translation>⚠️ Tastenkürzel inaktiv: %1. Es wird bereits vom System oder einer anderen Anwendung verwendet.</translation>
    </message>
    <message>
        <source>%1 did not answer, so Orvel could not set its shortcuts. The commands &quot;orvel capture-interactive&quot; and &quot;orvel capture-screen&quot; still work: bind your keys to them in the desktop&apos;s keyboard settings.</source>
        <extracomment>%1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;; keep the two commands as they are</extracomment>
        <translation>%1 hat nicht geantwortet, daher konnte Orvel seine Tastenkürzel nicht festlegen. Die Befehle „orvel capture-interactive“ und „orvel capture-screen“ funktionieren weiterhin: Weisen Sie ihnen in den Tastatureinstellungen der Arbeitsumgebung Ihre Tasten zu.</translation>
    </message>
</context>
<context>
    <name>Shortcut</name>
    <message>
        <source>Space</source>
        <comment>key</comment>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Return</source>
        <comment>key</comment>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Tab</source>
        <comment>key</comment>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Backspace</source>
        <comment>key</comment>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>key</comment>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Esc</source>
        <comment>key</comment>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Insert</source>
        <comment>key</comment>
        <translation>Einfg</translation>
    </message>
    <message>
        <source>Home</source>
        <comment>key</comment>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>End</source>
        <comment>key</comment>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Page Up</source>
        <comment>key</comment>
        <translation>Bild aufwärts</translation>
    </message>
    <message>
        <source>Page Down</source>
        <comment>key</comment>
        <translation>Bild abwärts</translation>
    </message>
    <message>
        <source>Left</source>
        <comment>key</comment>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <comment>key</comment>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Up</source>
        <comment>key</comment>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Down</source>
        <comment>key</comment>
        <translation>Herunter</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <comment>modifier</comment>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <comment>modifier</comment>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <comment>modifier</comment>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Super</source>
        <comment>modifier</comment>
        <translation>Super</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorderView</name>
    <message>
        <source>Add Ctrl, Alt or Super</source>
        <extracomment>Shown in the shortcut field (about 140 pixels wide) when no modifier is held</extracomment>
        <translation>Mit Strg, Alt oder Super</translation>
    </message>
    <message>
        <source>Shortcut unavailable</source>
        <extracomment>Shown in the shortcut field (about 140 pixels wide) when the combination is taken</extracomment>
        <translation>Kürzel nicht verfügbar</translation>
    </message>
    <message>
        <source>Type a shortcut…</source>
        <extracomment>Shown in the shortcut field (about 140 pixels wide) while it records</extracomment>
        <translation>Kürzel drücken …</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>The file</source>
        <translation>Die Datei</translation>
    </message>
    <message>
        <source>The picture</source>
        <translation>Das Bild</translation>
    </message>
    <message>
        <source>The file path</source>
        <translation>Der Dateipfad</translation>
    </message>
    <message>
        <source>Pastes the file, like a drag and drop.
The JPEG arrives intact.</source>
        <extracomment>Explains the first choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>Fügt die Datei ein wie beim Ziehen und Ablegen.
Das JPEG kommt unverändert an.</translation>
    </message>
    <message>
        <source>⚠️ Offers the JPEG (image/jpeg) and a PNG made
on request (image/png): the program you paste
into takes whichever it reads, often the PNG,
much heavier. Prefer “The file”.</source>
        <extracomment>Explains the second choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>⚠️ Bietet das JPEG (image/jpeg) und ein bei Bedarf
erzeugtes PNG (image/png) an: Das Zielprogramm
nimmt, was es lesen kann, oft das viel größere
PNG. Besser „Die Datei“ wählen.</translation>
    </message>
    <message>
        <source>Pastes the path as text. Very reliable, but
the file must be read on arrival.</source>
        <extracomment>Explains the third choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>Fügt den Pfad als Text ein. Sehr zuverlässig,
aber die Datei muss am Ziel gelesen werden.</translation>
    </message>
    <message>
        <source>The file (JPEG intact)</source>
        <translation>Die Datei (JPEG unverändert)</translation>
    </message>
    <message>
        <source>Light (85%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Leicht (85&#xa0;%)</translation>
    </message>
    <message>
        <source>Balanced (72%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Ausgewogen (72&#xa0;%)</translation>
    </message>
    <message>
        <source>Strong (55%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Stark (55&#xa0;%)</translation>
    </message>
    <message>
        <source>Wait for a click (%1 s)</source>
        <extracomment>%1 is a number of seconds</extracomment>
        <translation>Auf einen Klick warten (%1&#xa0;s)</translation>
    </message>
    <message>
        <source>Paste right away</source>
        <translation>Sofort einfügen</translation>
    </message>
    <message>
        <source>Paste nothing</source>
        <translation>Nichts einfügen</translation>
    </message>
    <message>
        <source>This desktop does not let Orvel type the paste: Ctrl+V pastes the capture.</source>
        <translation>Diese Arbeitsumgebung lässt Orvel das Einfügen nicht eintippen: Strg+V fügt die Aufnahme ein.</translation>
    </message>
    <message>
        <source>This desktop does not tell when you move to another program: Ctrl+V pastes the capture.</source>
        <translation>Diese Arbeitsumgebung meldet keinen Programmwechsel: Strg+V fügt die Aufnahme ein.</translation>
    </message>
    <message>
        <source>Here the click waited for is a switch to another window; Ctrl+V pastes too.</source>
        <translation>Hier gilt der Wechsel in ein anderes Fenster als Klick; Strg+V fügt ebenfalls ein.</translation>
    </message>
    <message>
        <source>Delay: %1 s</source>
        <extracomment>How long Orvel waits for the click; %1 is a number of seconds</extracomment>
        <translation>Wartezeit: %1&#xa0;s</translation>
    </message>
    <message>
        <source>Last: %1 (resized)</source>
        <extracomment>The last capture; %1 is its size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>Zuletzt: %1 (verkleinert)</translation>
    </message>
    <message>
        <source>Last: %1</source>
        <translation>Zuletzt: %1</translation>
    </message>
    <message>
        <source>%1 — inactive</source>
        <extracomment>%1 is a shortcut, such as Ctrl+Alt+Super+4, that another program holds</extracomment>
        <translation>%1 – inaktiv</translation>
    </message>
    <message>
        <source>Copy again to the clipboard</source>
        <translation>Erneut in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>Im Dateimanager anzeigen</translation>
    </message>
    <message>
        <source>What is pasted: %1</source>
        <extracomment>%1 is the chosen mode: &quot;The file&quot;, &quot;The picture&quot; or &quot;The file path&quot;</extracomment>
        <translation>Was eingefügt wird: %1</translation>
    </message>
    <message>
        <source>Longest side: %1 px</source>
        <extracomment>The longest side of the stored picture; %1 is a number of pixels</extracomment>
        <translation>Längste Seite: %1&#xa0;px</translation>
    </message>
    <message>
        <source>JPEG compression</source>
        <translation>JPEG-Kompression</translation>
    </message>
    <message>
        <source>After the capture</source>
        <translation>Nach der Aufnahme</translation>
    </message>
    <message>
        <source>Shutter sound</source>
        <translation>Auslösegeräusch</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <extracomment>A check box: start Orvel when the user logs in</extracomment>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>Open the captures folder</source>
        <translation>Aufnahmeordner öffnen</translation>
    </message>
    <message>
        <source>no shortcut: %1 did not answer</source>
        <extracomment>In a capture&apos;s menu entry; %1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;</extracomment>
        <translation>kein Tastenkürzel: %1 hat nicht geantwortet</translation>
    </message>
    <message>
        <source>no shortcut: bind one in the desktop&apos;s keyboard settings</source>
        <extracomment>In a capture&apos;s menu entry, where the desktop lets no program set its own shortcuts</extracomment>
        <translation>kein Tastenkürzel: legen Sie eines in den Tastatureinstellungen der Arbeitsumgebung fest</translation>
    </message>
    <message>
        <source>no key bound %1</source>
        <extracomment>In a capture&apos;s menu entry; %1 is where, such as &quot;in sway&apos;s config&quot;</extracomment>
        <translation>keine Taste festgelegt %1</translation>
    </message>
    <message>
        <source>%1 — bound %2</source>
        <extracomment>In a capture&apos;s menu entry; %1 is a shortcut, such as Ctrl+Alt+Super+4, %2 where it is bound, such as &quot;in sway&apos;s config&quot;</extracomment>
        <translation>%1 — festgelegt %2</translation>
    </message>
</context>
<context>
    <name>SwayConfigKeys</name>
    <message>
        <source>in sway&apos;s config</source>
        <extracomment>Where a sway user binds keys; follows &quot;bound&quot;, as in &quot;Ctrl+Alt+Super+4 — bound in sway&apos;s config&quot;</extracomment>
        <translation>in der Konfiguration von sway</translation>
    </message>
</context>
<context>
    <name>TrayProgram</name>
    <message>
        <source>orvel: no system tray on this desktop, and it does not let programs set their own shortcuts.
In its keyboard settings, bind your keys to `orvel capture-interactive` and `orvel capture-screen`;
run %1 to open the settings.
</source>
        <extracomment>Printed in a terminal; keep the commands between backquotes as they are. %1 is `orvel settings`</extracomment>
        <translation>orvel: kein Infobereich (System-Tray) in dieser Arbeitsumgebung, und sie lässt Programme keine eigenen Tastenkürzel festlegen.
Weisen Sie in ihren Tastatureinstellungen Ihre Tasten `orvel capture-interactive` und `orvel capture-screen` zu;
starten Sie %1, um die Einstellungen zu öffnen.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop. The shortcuts %1 and %2 still work;
run %3 to open the settings.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel: kein Infobereich (System-Tray) in dieser Arbeitsumgebung. Die Tastenkürzel %1 und %2 funktionieren weiterhin;
starten Sie %3, um die Einstellungen zu öffnen.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop, and the shortcuts %1 and %2 are taken by another program;
run %3 to choose others.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel: kein Infobereich (System-Tray) in dieser Arbeitsumgebung, und die Tastenkürzel %1 und %2 sind von einem anderen Programm belegt;
starten Sie %3, um andere zu wählen.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop. The shortcut %1 still works; %2 is taken by another program.
Run %3 to choose another one.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel: kein Infobereich (System-Tray) in dieser Arbeitsumgebung. Das Tastenkürzel %1 funktioniert weiterhin; %2 ist von einem anderen Programm belegt.
Starten Sie %3, um ein anderes zu wählen.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop, and %1 did not answer, so Orvel has no shortcuts.
`orvel capture-interactive` and `orvel capture-screen` still work: bind your keys to them in the desktop&apos;s keyboard settings;
run %2 to open the settings.
</source>
        <extracomment>Printed in a terminal; keep the commands between backquotes as they are. %1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;, %2 is `orvel settings`</extracomment>
        <translation>orvel: kein Infobereich (System-Tray) in dieser Arbeitsumgebung, und %1 hat nicht geantwortet, daher hat Orvel keine Tastenkürzel.
`orvel capture-interactive` und `orvel capture-screen` funktionieren weiterhin: Weisen Sie ihnen in den Tastatureinstellungen der Arbeitsumgebung Ihre Tasten zu;
führen Sie %2 aus, um die Einstellungen zu öffnen.
</translation>
    </message>
</context>
<context>
    <name>XdgAutostartItem</name>
    <message>
        <source>Orvel cannot be launched at login from this location: %1</source>
        <extracomment>%1 is the program&apos;s path</extracomment>
        <translation>Orvel kann von diesem Ort aus nicht beim Anmelden gestartet werden: %1</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Der Ordner %1 konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <extracomment>%1 is a file, %2 the system&apos;s reason</extracomment>
        <translation>Die Datei %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The file %1 could not be removed: %2</source>
        <extracomment>%1 is a file, %2 the system&apos;s reason</extracomment>
        <translation>Die Datei %1 konnte nicht entfernt werden: %2</translation>
    </message>
</context>
</TS>
