<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Capture ready</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>Captura pronta</translation>
    </message>
    <message>
        <source>%1 · Ctrl+V to paste</source>
        <translation>%1 · Ctrl+V para colar</translation>
    </message>
    <message>
        <source>Capture failed</source>
        <translation>Falha na captura</translation>
    </message>
    <message>
        <source>Paste cancelled</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, %2 the folder it is stored in</extracomment>
        <translation>Colagem cancelada</translation>
    </message>
    <message>
        <source>%1 · kept in %2, Ctrl+V still works</source>
        <translation>%1 · salva em %2, Ctrl+V ainda funciona</translation>
    </message>
    <message>
        <source>a terminal cannot take a picture</source>
        <translation>um terminal não aceita imagens</translation>
    </message>
    <message>
        <source>a terminal cannot take a file</source>
        <translation>um terminal não aceita arquivos</translation>
    </message>
    <message>
        <source>this desktop does not let Orvel type</source>
        <extracomment>The reason in &quot;Not pasted&quot;&apos;s notification</extracomment>
        <translation>esta área de trabalho não permite que o Orvel digite</translation>
    </message>
    <message>
        <source>the paste keystroke could not be sent</source>
        <extracomment>The reason in &quot;Not pasted&quot;&apos;s notification</extracomment>
        <translation>não foi possível enviar o atalho de colar</translation>
    </message>
    <message>
        <source>Not pasted</source>
        <extracomment>Notification title: the capture (feminine in French) was not pasted</extracomment>
        <translation>Não foi colada</translation>
    </message>
    <message>
        <source>%1 · %2; it is on the clipboard, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, %2 the reason, such as &quot;a terminal cannot take a file&quot;</extracomment>
        <translation>%1 · %2; ela está na área de transferência, Ctrl+V a cola em outro lugar</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <extracomment>Title of the notification that says why launching at login could not be set</extracomment>
        <translation>Abrir ao iniciar a sessão</translation>
    </message>
    <message>
        <source>Shortcut unavailable</source>
        <translation>Atalho indisponível</translation>
    </message>
    <message>
        <source>%1: already in use. Menu → %2 to choose another one.</source>
        <extracomment>%1 names the captures whose shortcut is taken, %2 is the menu entry &quot;Settings…&quot;</extracomment>
        <translation>%1: já está em uso. Menu → %2 para escolher outro.</translation>
    </message>
    <message>
        <source>Settings could not be read</source>
        <extracomment>Notification title: the settings file could not be read, and the settings are back to their defaults</extracomment>
        <translation>Não foi possível ler as configurações</translation>
    </message>
    <message>
        <source>The unreadable file was moved to %1; the settings are back to their defaults.</source>
        <extracomment>Notification body; %1 is the full path of the copy the unreadable settings file was moved to</extracomment>
        <translation>O arquivo ilegível foi movido para %1; as configurações voltaram aos valores padrão.</translation>
    </message>
    <message>
        <source>The program took nothing from the clipboard; the capture is still there, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body: the paste keystroke went out, but the program read nothing of the clipboard</extracomment>
        <translation>O programa não pegou nada da área de transferência; a captura continua lá, Ctrl+V a cola em outro lugar</translation>
    </message>
    <message>
        <source>%1 took nothing from the clipboard; the capture is still there, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body; %1 is the program the paste went to, such as &quot;Thunar&quot;</extracomment>
        <translation>%1 não pegou nada da área de transferência; a captura continua lá, Ctrl+V a cola em outro lugar</translation>
    </message>
    <message>
        <source>Shortcuts unavailable</source>
        <extracomment>Notification title: no shortcut works, because a service of the desktop did not answer</extracomment>
        <translation>Atalhos indisponíveis</translation>
    </message>
    <message>
        <source>%1 did not answer. The commands orvel capture-interactive and orvel capture-screen still work.</source>
        <extracomment>Notification body; %1 names the service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;</extracomment>
        <translation>%1 não respondeu. Os comandos orvel capture-interactive e orvel capture-screen continuam funcionando.</translation>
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
        <translation>uso: orvel capture [--full-screen | --rect x,y,w,h | --window id]
  --full-screen    a tela sob o ponteiro (o padrão)
  --rect x,y,w,h   uma área, contada a partir do canto superior esquerdo da tela principal
  --window id      uma janela com a moldura (id decimal ou hexadecimal com 0x)
                   sem um gerenciador de composição, o que a cobrir aparece na imagem
Mostra o caminho do JPEG salvo e, em seguida, o tamanho em pixels e o tamanho do arquivo.
</translation>
    </message>
    <message>
        <source>%1 (resized)</source>
        <extracomment>%1 is the capture&apos;s size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>%1 (reduzida)</translation>
    </message>
</context>
<context>
    <name>CaptureError</name>
    <message>
        <source>orvel-capture did not finish within %1 s and was stopped.</source>
        <translation>orvel-capture não terminou em %1&#xa0;s e foi interrompido.</translation>
    </message>
    <message>
        <source>No temporary folder for the capture: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>Nenhuma pasta temporária para a captura: %1.</translation>
    </message>
    <message>
        <source>orvel-capture produced nothing.</source>
        <translation>orvel-capture não produziu nada.</translation>
    </message>
    <message>
        <source>orvel-capture produced nothing: %1.</source>
        <translation>orvel-capture não produziu nada: %1.</translation>
    </message>
    <message>
        <source> Check access to the X11 display.</source>
        <extracomment>Follows &quot;orvel-capture produced nothing.&quot; in the same message</extracomment>
        <translation> Verifique o acesso ao display X11.</translation>
    </message>
    <message>
        <source>The area is not on any screen.</source>
        <translation>A área não está em nenhuma tela.</translation>
    </message>
    <message>
        <source>Unreadable picture.</source>
        <translation>Imagem ilegível.</translation>
    </message>
    <message>
        <source>Cannot save the capture in %1: %2.</source>
        <extracomment>%1 is a folder, %2 the system&apos;s reason</extracomment>
        <translation>Não é possível salvar a captura em %1: %2.</translation>
    </message>
    <message>
        <source>Encoding failed.</source>
        <translation>Falha na codificação.</translation>
    </message>
    <message>
        <source>Unexpected error.</source>
        <translation>Erro inesperado.</translation>
    </message>
    <message>
        <source>Unexpected error: %1.</source>
        <translation>Erro inesperado: %1.</translation>
    </message>
    <message>
        <source>The desktop asked whether programs may take screenshots, and no answer came within %1 s: the capture was given up. Capture again to answer it.</source>
        <translation>O ambiente de trabalho perguntou se os programas podem fazer capturas de tela e nenhuma resposta veio em %1 s: a captura foi abandonada. Capture de novo para responder.</translation>
    </message>
    <message>
        <source>The desktop does not let Orvel take screenshots: when it asked whether programs may take them, the answer was no. Orvel&apos;s README (GNOME) tells how to allow them again.</source>
        <translation>O ambiente de trabalho não permite que o Orvel faça capturas de tela: quando perguntou se os programas podiam fazê-las, a resposta foi não. O README do Orvel (GNOME) explica como permiti-las de novo.</translation>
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
        <translation>orvel: a captura foi cancelada</translation>
    </message>
    <message>
        <source>orvel: the running Orvel gave no outcome within %1 s</source>
        <extracomment>Printed in a terminal; %1 is a number of seconds</extracomment>
        <translation>orvel: o Orvel em execução não deu nenhum resultado em %1 s</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Orvel turns a screenshot into a compact JPEG in %1 and pastes it
where you click next.
</source>
        <extracomment>`orvel --help`, its first lines; %1 is the captures folder, such as ~/Pictures/Orvel</extracomment>
        <translation>O Orvel transforma uma captura de tela em um JPEG compacto em %1 e o cola
onde você clicar em seguida.
</translation>
    </message>
    <message>
        <source>one of the commands above</source>
        <extracomment>`orvel --help`: what the command argument is</extracomment>
        <translation>um dos comandos acima</translation>
    </message>
    <message>
        <source>orvel: unknown command %1</source>
        <extracomment>%1 is what the user typed</extracomment>
        <translation>orvel: comando desconhecido %1</translation>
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
        <translation>Comandos:
  (nenhum)              iniciar o Orvel na bandeja do sistema (Ctrl+Alt+Super+4: escolher uma
                        janela ou uma área, Ctrl+Alt+Super+5: a tela sob o ponteiro)
  orvel settings        abrir a janela de configurações (iniciando o Orvel se preciso)
  orvel capture-interactive
  orvel capture-screen  iniciar uma captura no Orvel em execução, como fazem seus atalhos
                        (para áreas de trabalho em que você os atribui nas configurações do teclado),
                        e mostrar o resultado como o orvel capture; esperam no máximo %1 s,
                        e uma captura cancelada termina com o status %2
  orvel capture [--full-screen | --rect x,y,w,h | --window id]
                        uma captura a partir de um terminal; mostra o arquivo salvo
  orvel defaults read [chave]
  orvel defaults write chave [--int|--double|--bool|--string] valor
  orvel defaults delete chave
                        ler e alterar as configurações</translation>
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
        <translation>uso:
  orvel defaults read [chave]
  orvel defaults write chave [--int|--double|--bool|--string] valor
  orvel defaults delete chave
</translation>
    </message>
    <message>
        <source>no value stored for key &quot;%1&quot;</source>
        <translation>nenhum valor salvo para a chave “%1”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an integer</source>
        <translation>“%1” não é um número inteiro</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>“%1” não é um número</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a boolean (true, false, yes, no, 1 or 0)</source>
        <extracomment>Keep the words true, false, yes and no: they are what the command understands</extracomment>
        <translation>“%1” não é um booleano (true, false, yes, no, 1 ou 0)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value of %2 (possible values: %3)</source>
        <extracomment>%1 is the value given, %2 the setting&apos;s key, %3 the values it takes</extracomment>
        <translation>“%1” não é um valor de %2 (valores possíveis: %3)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut (key code:modifiers, for example %2)</source>
        <extracomment>%2 is a stored shortcut such as 21:6400</extracomment>
        <translation>“%1” não é um atalho (código da tecla:modificadores, por exemplo %2)</translation>
    </message>
    <message>
        <source>warning: Orvel reads &quot;%1&quot; as %2; this value will count as zero</source>
        <extracomment>%1 is a setting&apos;s key, %2 a type flag such as --int</extracomment>
        <translation>aviso: o Orvel lê “%1” como %2; este valor contará como zero</translation>
    </message>
    <message>
        <source>too many arguments</source>
        <translation>argumentos demais</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>opção desconhecida %1</translation>
    </message>
    <message>
        <source>a key and a value are needed</source>
        <translation>são necessários uma chave e um valor</translation>
    </message>
    <message>
        <source>the key is empty</source>
        <translation>a chave está vazia</translation>
    </message>
    <message>
        <source>a key is needed</source>
        <translation>é necessária uma chave</translation>
    </message>
    <message>
        <source>missing action</source>
        <extracomment>The action is read, write or delete</extracomment>
        <translation>falta a ação</translation>
    </message>
    <message>
        <source>unknown action %1</source>
        <translation>ação desconhecida %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: %2 is not the code of a key it takes</source>
        <extracomment>%1 is the value given, such as 99999:4096; %2 its key code, the number before the colon</extracomment>
        <translation>“%1” não é um atalho que o Orvel possa usar: %2 não é o código de nenhuma tecla que ele aceite</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: its modifiers are a sum of %2, and nothing else</source>
        <extracomment>%1 is the value given; %2 lists the modifiers with their numbers, such as &quot;Ctrl 4096, Alt 2048, Shift 512, Super 256&quot;</extracomment>
        <translation>“%1” não é um atalho que o Orvel possa usar: os modificadores são uma soma de %2, e nada mais</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: it needs Ctrl, Alt or Super (its modifiers are a sum of %2)</source>
        <extracomment>%1 is the value given; %2 lists the modifiers with their numbers, such as &quot;Ctrl 4096, Alt 2048, Shift 512, Super 256&quot;</extracomment>
        <translation>“%1” não é um atalho que o Orvel possa usar: ele precisa de Ctrl, Alt ou Super (os modificadores são uma soma de %2)</translation>
    </message>
    <message>
        <source>%1 must be between %2 and %3</source>
        <extracomment>%1 is a setting&apos;s key, %2 and %3 the smallest and the largest value it takes</extracomment>
        <translation>%1 deve estar entre %2 e %3</translation>
    </message>
    <message>
        <source>could not read %1: %2</source>
        <extracomment>%1 is the settings file, %2 the system&apos;s reason, such as &quot;Permission denied&quot;</extracomment>
        <translation>não foi possível ler %1: %2</translation>
    </message>
    <message>
        <source>could not save %1: %2</source>
        <extracomment>%1 is the settings file, %2 the system&apos;s reason, such as &quot;Read-only file system&quot;</extracomment>
        <translation>não foi possível salvar %1: %2</translation>
    </message>
    <message>
        <source>warning: %1 could not be read and was moved to %2; the settings it held are back to their defaults</source>
        <extracomment>%1 is the settings file, %2 the full path of the copy it was moved to</extracomment>
        <translation>aviso: não foi possível ler %1, que foi movido para %2; as configurações que ele continha voltaram aos valores padrão</translation>
    </message>
</context>
<context>
    <name>GnomeCustomShortcuts</name>
    <message>
        <source>in GNOME&apos;s keyboard settings</source>
        <extracomment>Where a GNOME user adds custom shortcuts; follows &quot;bound&quot;, as in &quot;Ctrl+Alt+Super+4 — bound in GNOME&apos;s keyboard settings&quot;</extracomment>
        <translation>nas configurações de teclado do GNOME</translation>
    </message>
</context>
<context>
    <name>HotkeyManager</name>
    <message>
        <source>Interactive capture</source>
        <extracomment>The capture where the user picks a window or drags a rectangle; a menu entry and a settings row</extracomment>
        <translation>Captura interativa</translation>
    </message>
    <message>
        <source>Full screen</source>
        <extracomment>The capture of the whole screen under the pointer; a menu entry and a settings row</extracomment>
        <translation>Tela inteira</translation>
    </message>
</context>
<context>
    <name>KWinActivationWatch</name>
    <message>
        <source>Orvel: cancel the waiting paste</source>
        <extracomment>The name of Escape&apos;s shortcut in KDE&apos;s shortcut settings while a paste waits for the click</extracomment>
        <translation>Orvel: cancelar a colagem pendente</translation>
    </message>
</context>
<context>
    <name>KWinRoutes</name>
    <message>
        <source>KDE&apos;s portal service (xdg-desktop-portal-kde)</source>
        <extracomment>A service that did not answer; keep the program name in parentheses</extracomment>
        <translation>o serviço de portal do KDE (xdg-desktop-portal-kde)</translation>
    </message>
</context>
<context>
    <name>PasteArmer</name>
    <message>
        <source>Click where to paste · %1 s  (Esc cancels)</source>
        <extracomment>The countdown beside the pointer while Orvel waits for the click; %1 is the seconds left</extracomment>
        <translation>Clique onde colar · %1&#xa0;s  (Esc cancela)</translation>
    </message>
</context>
<context>
    <name>PortalProbe</name>
    <message>
        <source>the desktop portal (xdg-desktop-portal)</source>
        <extracomment>A service that did not answer; keep the program name in parentheses</extracomment>
        <translation>o portal da área de trabalho (xdg-desktop-portal)</translation>
    </message>
</context>
<context>
    <name>QelAboutView</name>
    <message>
        <source>Check for Updates…</source>
        <translation>Verificar atualizações…</translation>
    </message>
    <message>
        <source>Terms and components</source>
        <extracomment>A button that opens the licence and the list of components</extracomment>
        <translation>Termos e componentes</translation>
    </message>
    <message>
        <source>About %1</source>
        <extracomment>The window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>Sobre o %1</translation>
    </message>
</context>
<context>
    <name>QelArchive</name>
    <message>
        <source>link leading out of the folder: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>link que sai da pasta: %1</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>erro desconhecido</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memória insuficiente</translation>
    </message>
    <message>
        <source>name that is not UTF-8: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>nome que não está em UTF-8: %1</translation>
    </message>
    <message>
        <source>entry of a refused type: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>entrada de um tipo não permitido: %1</translation>
    </message>
</context>
<context>
    <name>QelErr</name>
    <message>
        <source>download refused (%1)</source>
        <extracomment>%1 is the cause, such as &quot;the server answered 404&quot;</extracomment>
        <translation>download recusado (%1)</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <extracomment>%1 is an HTTP status code</extracomment>
        <translation>o servidor respondeu %1</translation>
    </message>
    <message numerus="yes">
        <source>more than %n bytes</source>
        <translation>
            <numerusform>mais de %n byte</numerusform>
            <numerusform>mais de %n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>redirected to an address that is not safe</source>
        <translation>redirecionado para um endereço que não é seguro</translation>
    </message>
    <message>
        <source>not finished within %1 s</source>
        <extracomment>%1 is a number of seconds</extracomment>
        <translation>não terminou em %1&#xa0;s</translation>
    </message>
    <message>
        <source>invalid signature: the archive is not the one the maker signed</source>
        <translation>assinatura inválida: o arquivo compactado não é o que o editor assinou</translation>
    </message>
    <message>
        <source>the archive holds no copy of this application</source>
        <translation>o arquivo compactado não contém este aplicativo</translation>
    </message>
    <message>
        <source>the archive holds build %1, which is not newer than the installed build %2</source>
        <extracomment>%1 and %2 are build numbers</extracomment>
        <translation>o arquivo compactado contém a compilação %1, que não é mais recente que a compilação instalada %2</translation>
    </message>
    <message>
        <source>%1 failed (exit status %2)</source>
        <extracomment>%1 is a program, %2 its exit status</extracomment>
        <translation>%1 falhou (código de saída %2)</translation>
    </message>
    <message>
        <source>%1 could not be started (%2)</source>
        <extracomment>%1 is a program, %2 the system&apos;s reason</extracomment>
        <translation>não foi possível iniciar %1 (%2)</translation>
    </message>
    <message>
        <source>%1 crashed (%2)</source>
        <extracomment>%1 is a program, %2 the system&apos;s reason</extracomment>
        <translation>%1 travou (%2)</translation>
    </message>
    <message>
        <source>unpacking failed (%1)</source>
        <translation>falha ao descompactar (%1)</translation>
    </message>
</context>
<context>
    <name>QelKit</name>
    <message>
        <source>© 2026 The Orvel developers</source>
        <translation>© 2026 Os desenvolvedores do Orvel</translation>
    </message>
</context>
<context>
    <name>QelKitMenu</name>
    <message>
        <source>About %1</source>
        <extracomment>%1 is the app&apos;s name, Orvel</extracomment>
        <translation>Sobre o %1</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Verificar atualizações…</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <extracomment>%1 is the app&apos;s name, Orvel</extracomment>
        <translation>Sair do %1</translation>
    </message>
    <message>
        <source>Settings…</source>
        <extracomment>The menu entry that opens the settings window</extracomment>
        <translation>Configurações…</translation>
    </message>
</context>
<context>
    <name>QelRemote</name>
    <message>
        <source>Updates could not be checked</source>
        <translation>Não foi possível verificar as atualizações</translation>
    </message>
    <message>
        <source>Check the internet connection and try again.</source>
        <translation>Verifique a conexão com a internet e tente novamente.</translation>
    </message>
    <message>
        <source>%1 is up to date</source>
        <extracomment>An alert&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>O %1 está atualizado</translation>
    </message>
    <message>
        <source>Version %1 — no newer version for now.</source>
        <extracomment>%1 is the running version, such as 0.1.0</extracomment>
        <translation>Versão %1 — nenhuma versão mais recente por enquanto.</translation>
    </message>
    <message>
        <source>New version of %1: %2</source>
        <extracomment>An alert&apos;s title; %1 is the app&apos;s name, Orvel, %2 the new version</extracomment>
        <translation>Nova versão do %1: %2</translation>
    </message>
    <message>
        <source>You have version %1. The app will relaunch by itself.</source>
        <extracomment>%1 is the running version, such as 0.1.0</extracomment>
        <translation>Você tem a versão %1. O aplicativo será reiniciado automaticamente.</translation>
    </message>
    <message>
        <source>Update</source>
        <extracomment>A button: install the new version now</extracomment>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Later</source>
        <extracomment>A button: not now</extracomment>
        <translation>Mais tarde</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <extracomment>A button: do not offer this version again</extracomment>
        <translation>Pular esta versão</translation>
    </message>
</context>
<context>
    <name>QelSettingsShell</name>
    <message>
        <source>About</source>
        <extracomment>The settings window&apos;s page about the app</extracomment>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Settings</source>
        <extracomment>The settings window&apos;s page of settings</extracomment>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>%1 Settings</source>
        <extracomment>The settings window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>Configurações do %1</translation>
    </message>
</context>
<context>
    <name>QelUpdater</name>
    <message>
        <source>The update could not be installed</source>
        <translation>Não foi possível instalar a atualização</translation>
    </message>
    <message>
        <source>You can download it from %1.</source>
        <extracomment>%1 is the web site the update comes from</extracomment>
        <translation>Você pode baixá-la em %1.</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>%1 Settings</source>
        <extracomment>The settings window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>Configurações do %1</translation>
    </message>
    <message>
        <source>After this delay without a click, the paste is dropped — the capture stays in %1 and on the clipboard.</source>
        <extracomment>Under the paste timeout; %1 is the captures folder, such as ~/Pictures/Orvel</extracomment>
        <translation>Se esse tempo passar sem um clique, a colagem é cancelada — a captura fica em %1 e na área de transferência.</translation>
    </message>
    <message>
        <source>This desktop does not let Orvel type the paste: the capture waits on the clipboard, Ctrl+V pastes it.</source>
        <translation>Esta área de trabalho não permite que o Orvel digite a colagem: a captura espera na área de transferência, e Ctrl+V a cola.</translation>
    </message>
    <message>
        <source>This desktop does not tell when you move to another program: Orvel cannot wait for your click, Ctrl+V pastes the capture.</source>
        <translation>Esta área de trabalho não avisa quando você muda para outro programa: o Orvel não pode esperar seu clique, e Ctrl+V cola a captura.</translation>
    </message>
    <message>
        <source>On this desktop Orvel cannot see clicks in other programs: &quot;wait for a click&quot; pastes when you switch to another window (a click into it does), and Ctrl+V pastes at any time.</source>
        <extracomment>&quot;wait for a click&quot; is the tray menu&apos;s &quot;Wait for a click (%1 s)&quot;</extracomment>
        <translation>Nesta área de trabalho o Orvel não vê os cliques em outros programas: “Esperar um clique” cola quando você muda para outra janela (basta clicar nela), e Ctrl+V cola a qualquer momento.</translation>
    </message>
    <message>
        <source>Default</source>
        <extracomment>A button: put the shortcut back to its default</extracomment>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Paste timeout</source>
        <extracomment>How long Orvel waits for the click before it gives up the paste</extracomment>
        <translation>Espera para colar</translation>
    </message>
    <message>
        <source>seconds</source>
        <extracomment>After the paste timeout&apos;s number field</extracomment>
        <translation>segundos</translation>
    </message>
    <message>
        <source>This desktop does not let programs set their own shortcuts: in its keyboard settings, bind your keys to the commands &quot;orvel capture-interactive&quot; and &quot;orvel capture-screen&quot;.</source>
        <extracomment>Keep the two commands as they are</extracomment>
        <translation>Esta área de trabalho não permite que os programas definam seus próprios atalhos: nas configurações de teclado dela, associe suas teclas aos comandos “orvel capture-interactive” e “orvel capture-screen”.</translation>
    </message>
    <message>
        <source>Click a field, then type the shortcut. Esc cancels, Backspace restores the default. At least one modifier (Ctrl, Alt or Super) is needed.</source>
        <extracomment>Name the keys as the desktop&apos;s keyboard does in your language</extracomment>
        <translation>Clique em um campo e digite o atalho. Esc cancela, Backspace restaura o padrão. É preciso pelo menos um modificador (Ctrl, Alt ou Super).</translation>
    </message>
    <message>
        <source>⚠️ Inactive shortcut: %1. It is already used by the system or another app.</source>
        <extracomment>%1 names the captures whose shortcut is taken, such as &quot;Interactive capture&quot;</extracomment>
        <translation>⚠️ Atalho inativo: %1. Ele já é usado pelo sistema ou por outro aplicativo.</translation>
    </message>
    <message>
        <source>%1 did not answer, so Orvel could not set its shortcuts. The commands &quot;orvel capture-interactive&quot; and &quot;orvel capture-screen&quot; still work: bind your keys to them in the desktop&apos;s keyboard settings.</source>
        <extracomment>%1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;; keep the two commands as they are</extracomment>
        <translation>%1 não respondeu, então o Orvel não pôde definir seus atalhos. Os comandos “orvel capture-interactive” e “orvel capture-screen” continuam funcionando: associe suas teclas a eles nas configurações de teclado da área de trabalho.</translation>
    </message>
</context>
<context>
    <name>Shortcut</name>
    <message>
        <source>Space</source>
        <comment>key</comment>
        <translation>Espaço</translation>
    </message>
    <message>
        <source>Return</source>
        <comment>key</comment>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Tab</source>
        <comment>key</comment>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Backspace</source>
        <comment>key</comment>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>key</comment>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Esc</source>
        <comment>key</comment>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Insert</source>
        <comment>key</comment>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Home</source>
        <comment>key</comment>
        <translation>Home</translation>
    </message>
    <message>
        <source>End</source>
        <comment>key</comment>
        <translation>End</translation>
    </message>
    <message>
        <source>Page Up</source>
        <comment>key</comment>
        <translation>Page Up</translation>
    </message>
    <message>
        <source>Page Down</source>
        <comment>key</comment>
        <translation>Page Down</translation>
    </message>
    <message>
        <source>Left</source>
        <comment>key</comment>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Right</source>
        <comment>key</comment>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Up</source>
        <comment>key</comment>
        <translation>Acima</translation>
    </message>
    <message>
        <source>Down</source>
        <comment>key</comment>
        <translation>Abaixo</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <comment>modifier</comment>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Alt</source>
        <comment>modifier</comment>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <comment>modifier</comment>
        <translation>Shift</translation>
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
        <translation>Adicione Ctrl, Alt ou Super</translation>
    </message>
    <message>
        <source>Shortcut unavailable</source>
        <extracomment>Shown in the shortcut field (about 140 pixels wide) when the combination is taken</extracomment>
        <translation>Atalho indisponível</translation>
    </message>
    <message>
        <source>Type a shortcut…</source>
        <extracomment>Shown in the shortcut field (about 140 pixels wide) while it records</extracomment>
        <translation>Digite um atalho…</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>The file</source>
        <translation>O arquivo</translation>
    </message>
    <message>
        <source>The picture</source>
        <translation>A imagem</translation>
    </message>
    <message>
        <source>The file path</source>
        <translation>O caminho do arquivo</translation>
    </message>
    <message>
        <source>Pastes the file, like a drag and drop.
The JPEG arrives intact.</source>
        <extracomment>Explains the first choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>Cola o arquivo, como ao arrastar e soltar.
O JPEG chega intacto.</translation>
    </message>
    <message>
        <source>⚠️ Offers the JPEG (image/jpeg) and a PNG made
on request (image/png): the program you paste
into takes whichever it reads, often the PNG,
much heavier. Prefer “The file”.</source>
        <extracomment>Explains the second choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>⚠️ Oferece o JPEG (image/jpeg) e um PNG feito
sob demanda (image/png): o programa onde você
cola usa o que consegue ler, muitas vezes o PNG,
bem mais pesado. Prefira “O arquivo”.</translation>
    </message>
    <message>
        <source>Pastes the path as text. Very reliable, but
the file must be read on arrival.</source>
        <extracomment>Explains the third choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>Cola o caminho como texto. Muito confiável,
mas o arquivo precisa ser lido na chegada.</translation>
    </message>
    <message>
        <source>The file (JPEG intact)</source>
        <translation>O arquivo (JPEG intacto)</translation>
    </message>
    <message>
        <source>Light (85%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Leve (85%)</translation>
    </message>
    <message>
        <source>Balanced (72%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Equilibrada (72%)</translation>
    </message>
    <message>
        <source>Strong (55%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Forte (55%)</translation>
    </message>
    <message>
        <source>Wait for a click (%1 s)</source>
        <extracomment>%1 is a number of seconds</extracomment>
        <translation>Esperar um clique (%1&#xa0;s)</translation>
    </message>
    <message>
        <source>Paste right away</source>
        <translation>Colar imediatamente</translation>
    </message>
    <message>
        <source>Paste nothing</source>
        <translation>Não colar nada</translation>
    </message>
    <message>
        <source>This desktop does not let Orvel type the paste: Ctrl+V pastes the capture.</source>
        <translation>Esta área de trabalho não permite que o Orvel digite a colagem: Ctrl+V cola a captura.</translation>
    </message>
    <message>
        <source>This desktop does not tell when you move to another program: Ctrl+V pastes the capture.</source>
        <translation>Esta área de trabalho não avisa quando você muda de programa: Ctrl+V cola a captura.</translation>
    </message>
    <message>
        <source>Here the click waited for is a switch to another window; Ctrl+V pastes too.</source>
        <translation>Aqui o clique esperado é a troca para outra janela; Ctrl+V também cola.</translation>
    </message>
    <message>
        <source>Delay: %1 s</source>
        <extracomment>How long Orvel waits for the click; %1 is a number of seconds</extracomment>
        <translation>Espera: %1&#xa0;s</translation>
    </message>
    <message>
        <source>Last: %1 (resized)</source>
        <extracomment>The last capture; %1 is its size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>Última: %1 (reduzida)</translation>
    </message>
    <message>
        <source>Last: %1</source>
        <translation>Última: %1</translation>
    </message>
    <message>
        <source>%1 — inactive</source>
        <extracomment>%1 is a shortcut, such as Ctrl+Alt+Super+4, that another program holds</extracomment>
        <translation>%1 — inativo</translation>
    </message>
    <message>
        <source>Copy again to the clipboard</source>
        <translation>Copiar novamente para a área de transferência</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>Mostrar no gerenciador de arquivos</translation>
    </message>
    <message>
        <source>What is pasted: %1</source>
        <extracomment>%1 is the chosen mode: &quot;The file&quot;, &quot;The picture&quot; or &quot;The file path&quot;</extracomment>
        <translation>O que é colado: %1</translation>
    </message>
    <message>
        <source>Longest side: %1 px</source>
        <extracomment>The longest side of the stored picture; %1 is a number of pixels</extracomment>
        <translation>Lado maior: %1&#xa0;px</translation>
    </message>
    <message>
        <source>JPEG compression</source>
        <translation>Compressão JPEG</translation>
    </message>
    <message>
        <source>After the capture</source>
        <translation>Depois da captura</translation>
    </message>
    <message>
        <source>Shutter sound</source>
        <translation>Som do obturador</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <extracomment>A check box: start Orvel when the user logs in</extracomment>
        <translation>Abrir ao iniciar a sessão</translation>
    </message>
    <message>
        <source>Open the captures folder</source>
        <translation>Abrir a pasta de capturas</translation>
    </message>
    <message>
        <source>no shortcut: %1 did not answer</source>
        <extracomment>In a capture&apos;s menu entry; %1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;</extracomment>
        <translation>sem atalho: %1 não respondeu</translation>
    </message>
    <message>
        <source>no shortcut: bind one in the desktop&apos;s keyboard settings</source>
        <extracomment>In a capture&apos;s menu entry, where the desktop lets no program set its own shortcuts</extracomment>
        <translation>sem atalho: associe um nas configurações de teclado da área de trabalho</translation>
    </message>
    <message>
        <source>no key bound %1</source>
        <extracomment>In a capture&apos;s menu entry; %1 is where, such as &quot;in sway&apos;s config&quot;</extracomment>
        <translation>nenhuma tecla definida %1</translation>
    </message>
    <message>
        <source>%1 — bound %2</source>
        <extracomment>In a capture&apos;s menu entry; %1 is a shortcut, such as Ctrl+Alt+Super+4, %2 where it is bound, such as &quot;in sway&apos;s config&quot;</extracomment>
        <translation>%1 — definido %2</translation>
    </message>
</context>
<context>
    <name>SwayConfigKeys</name>
    <message>
        <source>in sway&apos;s config</source>
        <extracomment>Where a sway user binds keys; follows &quot;bound&quot;, as in &quot;Ctrl+Alt+Super+4 — bound in sway&apos;s config&quot;</extracomment>
        <translation>na configuração do sway</translation>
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
        <translation>orvel: não há bandeja do sistema nesta área de trabalho, e ela não permite que os programas definam seus próprios atalhos.
Nas configurações de teclado dela, associe suas teclas a `orvel capture-interactive` e `orvel capture-screen`;
execute %1 para abrir as configurações.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop. The shortcuts %1 and %2 still work;
run %3 to open the settings.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel: não há bandeja do sistema nesta área de trabalho. Os atalhos %1 e %2 continuam funcionando;
execute %3 para abrir as configurações.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop, and the shortcuts %1 and %2 are taken by another program;
run %3 to choose others.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel: não há bandeja do sistema nesta área de trabalho, e os atalhos %1 e %2 estão ocupados por outro programa;
execute %3 para escolher outros.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop. The shortcut %1 still works; %2 is taken by another program.
Run %3 to choose another one.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel: não há bandeja do sistema nesta área de trabalho. O atalho %1 continua funcionando; %2 está ocupado por outro programa.
Execute %3 para escolher outro.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop, and %1 did not answer, so Orvel has no shortcuts.
`orvel capture-interactive` and `orvel capture-screen` still work: bind your keys to them in the desktop&apos;s keyboard settings;
run %2 to open the settings.
</source>
        <extracomment>Printed in a terminal; keep the commands between backquotes as they are. %1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;, %2 is `orvel settings`</extracomment>
        <translation>orvel: não há bandeja do sistema nesta área de trabalho, e %1 não respondeu, então o Orvel não tem atalhos.
`orvel capture-interactive` e `orvel capture-screen` continuam funcionando: associe suas teclas a eles nas configurações de teclado da área de trabalho;
execute %2 para abrir as configurações.
</translation>
    </message>
</context>
<context>
    <name>XdgAutostartItem</name>
    <message>
        <source>Orvel cannot be launched at login from this location: %1</source>
        <extracomment>%1 is the program&apos;s path</extracomment>
        <translation>O Orvel não pode ser aberto ao iniciar a sessão a partir deste local: %1</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Não foi possível criar a pasta %1.</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <extracomment>%1 is a file, %2 the system&apos;s reason</extracomment>
        <translation>Não foi possível gravar o arquivo %1: %2</translation>
    </message>
    <message>
        <source>The file %1 could not be removed: %2</source>
        <extracomment>%1 is a file, %2 the system&apos;s reason</extracomment>
        <translation>Não foi possível remover o arquivo %1: %2</translation>
    </message>
</context>
</TS>
