<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Capture ready</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>Captura lista</translation>
    </message>
    <message>
        <source>%1 · Ctrl+V to paste</source>
        <translation>%1 · Ctrl+V para pegar</translation>
    </message>
    <message>
        <source>Capture failed</source>
        <translation>Falló la captura</translation>
    </message>
    <message>
        <source>Paste cancelled</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, %2 the folder it is stored in</extracomment>
        <translation>Pegado cancelado</translation>
    </message>
    <message>
        <source>%1 · kept in %2, Ctrl+V still works</source>
        <translation>%1 · guardada en %2, Ctrl+V sigue funcionando</translation>
    </message>
    <message>
        <source>a terminal cannot take a picture</source>
        <translation>un terminal no admite imágenes</translation>
    </message>
    <message>
        <source>a terminal cannot take a file</source>
        <translation>un terminal no admite archivos</translation>
    </message>
    <message>
        <source>this desktop does not let Orvel type</source>
        <extracomment>The reason in &quot;Not pasted&quot;&apos;s notification</extracomment>
        <translation>este escritorio no permite que Orvel escriba</translation>
    </message>
    <message>
        <source>the paste keystroke could not be sent</source>
        <extracomment>The reason in &quot;Not pasted&quot;&apos;s notification</extracomment>
        <translation>no se pudo enviar la pulsación para pegar</translation>
    </message>
    <message>
        <source>Not pasted</source>
        <extracomment>Notification title: the capture (feminine in French) was not pasted</extracomment>
        <translation>Sin pegar</translation>
    </message>
    <message>
        <source>%1 · %2; it is on the clipboard, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, %2 the reason, such as &quot;a terminal cannot take a file&quot;</extracomment>
        <translation>%1 · %2; está en el portapapeles, Ctrl+V la pega en otro sitio</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <extracomment>Title of the notification that says why launching at login could not be set</extracomment>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Shortcut unavailable</source>
        <translation>Atajo no disponible</translation>
    </message>
    <message>
        <source>%1: already in use. Menu → %2 to choose another one.</source>
        <extracomment>%1 names the captures whose shortcut is taken, %2 is the menu entry &quot;Settings…&quot;</extracomment>
        <translation>%1: ya está en uso. Menú → %2 para elegir otro.</translation>
    </message>
    <message>
        <source>Settings could not be read</source>
        <extracomment>Notification title: the settings file could not be read, and the settings are back to their defaults</extracomment>
        <translation>No se pudo leer la configuración</translation>
    </message>
    <message>
        <source>The unreadable file was moved to %1; the settings are back to their defaults.</source>
        <extracomment>Notification body; %1 is the full path of the copy the unreadable settings file was moved to</extracomment>
        <translation>El archivo ilegible se movió a %1; la configuración vuelve a sus valores predeterminados.</translation>
    </message>
    <message>
        <source>The program took nothing from the clipboard; the capture is still there, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body: the paste keystroke went out, but the program read nothing of the clipboard</extracomment>
        <translation>El programa no tomó nada del portapapeles; la captura sigue ahí, Ctrl+V la pega en otro sitio</translation>
    </message>
    <message>
        <source>%1 took nothing from the clipboard; the capture is still there, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body; %1 is the program the paste went to, such as &quot;Thunar&quot;</extracomment>
        <translation>%1 no tomó nada del portapapeles; la captura sigue ahí, Ctrl+V la pega en otro sitio</translation>
    </message>
    <message>
        <source>Shortcuts unavailable</source>
        <extracomment>Notification title: no shortcut works, because a service of the desktop did not answer</extracomment>
        <translation>Atajos no disponibles</translation>
    </message>
    <message>
        <source>%1 did not answer. The commands orvel capture-interactive and orvel capture-screen still work.</source>
        <extracomment>Notification body; %1 names the service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;</extracomment>
        <translation>%1 no respondió. Las órdenes orvel capture-interactive y orvel capture-screen siguen funcionando.</translation>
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
  --full-screen    la pantalla bajo el puntero (predeterminado)
  --rect x,y,w,h   un área, contada desde la esquina superior izquierda de la pantalla principal
  --window id      una ventana con su marco (id en decimal o en hexadecimal con 0x)
                   sin gestor de composición, lo que la cubra aparece en la imagen
Muestra la ruta del JPEG guardado y después su tamaño en píxeles y su peso.
</translation>
    </message>
    <message>
        <source>%1 (resized)</source>
        <extracomment>%1 is the capture&apos;s size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>%1 (reducida)</translation>
    </message>
</context>
<context>
    <name>CaptureError</name>
    <message>
        <source>orvel-capture did not finish within %1 s and was stopped.</source>
        <translation>orvel-capture no terminó en %1&#xa0;s y se detuvo.</translation>
    </message>
    <message>
        <source>No temporary folder for the capture: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>No hay carpeta temporal para la captura: %1.</translation>
    </message>
    <message>
        <source>orvel-capture produced nothing.</source>
        <translation>orvel-capture no produjo nada.</translation>
    </message>
    <message>
        <source>orvel-capture produced nothing: %1.</source>
        <translation>orvel-capture no produjo nada: %1.</translation>
    </message>
    <message>
        <source> Check access to the X11 display.</source>
        <extracomment>Follows &quot;orvel-capture produced nothing.&quot; in the same message</extracomment>
        <translation> Compruebe el acceso a la pantalla X11.</translation>
    </message>
    <message>
        <source>The area is not on any screen.</source>
        <translation>El área no está en ninguna pantalla.</translation>
    </message>
    <message>
        <source>Unreadable picture.</source>
        <translation>Imagen ilegible.</translation>
    </message>
    <message>
        <source>Cannot save the capture in %1: %2.</source>
        <extracomment>%1 is a folder, %2 the system&apos;s reason</extracomment>
        <translation>No se puede guardar la captura en %1: %2.</translation>
    </message>
    <message>
        <source>Encoding failed.</source>
        <translation>Falló la codificación.</translation>
    </message>
    <message>
        <source>Unexpected error.</source>
        <translation>Error inesperado.</translation>
    </message>
    <message>
        <source>Unexpected error: %1.</source>
        <translation>Error inesperado: %1.</translation>
    </message>
    <message>
        <source>The desktop asked whether programs may take screenshots, and no answer came within %1 s: the capture was given up. Capture again to answer it.</source>
        <translation>El escritorio preguntó si los programas pueden hacer capturas de pantalla y no llegó ninguna respuesta en %1 s: se abandonó la captura. Vuelva a capturar para responder.</translation>
    </message>
    <message>
        <source>The desktop does not let Orvel take screenshots: when it asked whether programs may take them, the answer was no. Orvel&apos;s README (GNOME) tells how to allow them again.</source>
        <translation>El escritorio no permite que Orvel haga capturas de pantalla: cuando preguntó si los programas podían hacerlas, la respuesta fue no. El README de Orvel (GNOME) explica cómo volver a permitirlas.</translation>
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
        <translation>orvel: se canceló la captura</translation>
    </message>
    <message>
        <source>orvel: the running Orvel gave no outcome within %1 s</source>
        <extracomment>Printed in a terminal; %1 is a number of seconds</extracomment>
        <translation>orvel: el Orvel en ejecución no dio ningún resultado en %1 s</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Orvel turns a screenshot into a compact JPEG in %1 and pastes it
where you click next.
</source>
        <extracomment>`orvel --help`, its first lines; %1 is the captures folder, such as ~/Pictures/Orvel</extracomment>
        <translation>Orvel convierte una captura de pantalla en un JPEG compacto en %1 y lo pega
donde haga clic a continuación.
</translation>
    </message>
    <message>
        <source>one of the commands above</source>
        <extracomment>`orvel --help`: what the command argument is</extracomment>
        <translation>uno de los comandos anteriores</translation>
    </message>
    <message>
        <source>orvel: unknown command %1</source>
        <extracomment>%1 is what the user typed</extracomment>
        <translation>orvel: comando desconocido %1</translation>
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
  (ninguno)             iniciar Orvel en la bandeja del sistema (Ctrl+Alt+Super+4: elegir una
                        ventana o un área, Ctrl+Alt+Super+5: la pantalla bajo el puntero)
  orvel settings        abrir la ventana de configuración (e iniciar Orvel si hace falta)
  orvel capture-interactive
  orvel capture-screen  iniciar una captura en el Orvel en ejecución, como hacen sus atajos
                        (para escritorios en los que se asignan en la configuración del teclado),
                        y mostrar su resultado como orvel capture; esperan %1 s como
                        máximo, y una captura cancelada termina con el estado %2
  orvel capture [--full-screen | --rect x,y,w,h | --window id]
                        una captura desde una terminal; muestra el archivo guardado
  orvel defaults read [clave]
  orvel defaults write clave [--int|--double|--bool|--string] valor
  orvel defaults delete clave
                        leer y modificar la configuración</translation>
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
  orvel defaults read [clave]
  orvel defaults write clave [--int|--double|--bool|--string] valor
  orvel defaults delete clave
</translation>
    </message>
    <message>
        <source>no value stored for key &quot;%1&quot;</source>
        <translation>no hay ningún valor guardado para la clave «%1»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an integer</source>
        <translation>«%1» no es un número entero</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>«%1» no es un número</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a boolean (true, false, yes, no, 1 or 0)</source>
        <extracomment>Keep the words true, false, yes and no: they are what the command understands</extracomment>
        <translation>«%1» no es un booleano (true, false, yes, no, 1 o 0)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value of %2 (possible values: %3)</source>
        <extracomment>%1 is the value given, %2 the setting&apos;s key, %3 the values it takes</extracomment>
        <translation>«%1» no es un valor de %2 (valores posibles: %3)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut (key code:modifiers, for example %2)</source>
        <extracomment>%2 is a stored shortcut such as 21:6400</extracomment>
        <translation>«%1» no es un atajo (código de tecla:modificadores, por ejemplo %2)</translation>
    </message>
    <message>
        <source>warning: Orvel reads &quot;%1&quot; as %2; this value will count as zero</source>
        <extracomment>%1 is a setting&apos;s key, %2 a type flag such as --int</extracomment>
        <translation>aviso: Orvel lee «%1» como %2; este valor contará como cero</translation>
    </message>
    <message>
        <source>too many arguments</source>
        <translation>demasiados argumentos</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>opción desconocida %1</translation>
    </message>
    <message>
        <source>a key and a value are needed</source>
        <translation>se necesitan una clave y un valor</translation>
    </message>
    <message>
        <source>the key is empty</source>
        <translation>la clave está vacía</translation>
    </message>
    <message>
        <source>a key is needed</source>
        <translation>se necesita una clave</translation>
    </message>
    <message>
        <source>missing action</source>
        <extracomment>The action is read, write or delete</extracomment>
        <translation>falta la acción</translation>
    </message>
    <message>
        <source>unknown action %1</source>
        <translation>acción desconocida %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: %2 is not the code of a key it takes</source>
        <extracomment>%1 is the value given, such as 99999:4096; %2 its key code, the number before the colon</extracomment>
        <translation>«%1» no es un atajo que Orvel pueda usar: %2 no es el código de ninguna tecla que admita</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: its modifiers are a sum of %2, and nothing else</source>
        <extracomment>%1 is the value given; %2 lists the modifiers with their numbers, such as &quot;Ctrl 4096, Alt 2048, Shift 512, Super 256&quot;</extracomment>
        <translation>«%1» no es un atajo que Orvel pueda usar: sus modificadores son una suma de %2, y nada más</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: it needs Ctrl, Alt or Super (its modifiers are a sum of %2)</source>
        <extracomment>%1 is the value given; %2 lists the modifiers with their numbers, such as &quot;Ctrl 4096, Alt 2048, Shift 512, Super 256&quot;</extracomment>
        <translation>«%1» no es un atajo que Orvel pueda usar: necesita Ctrl, Alt o Super (sus modificadores son una suma de %2)</translation>
    </message>
    <message>
        <source>%1 must be between %2 and %3</source>
        <extracomment>%1 is a setting&apos;s key, %2 and %3 the smallest and the largest value it takes</extracomment>
        <translation>%1 debe estar entre %2 y %3</translation>
    </message>
    <message>
        <source>could not read %1: %2</source>
        <extracomment>%1 is the settings file, %2 the system&apos;s reason, such as &quot;Permission denied&quot;</extracomment>
        <translation>no se pudo leer %1: %2</translation>
    </message>
    <message>
        <source>could not save %1: %2</source>
        <extracomment>%1 is the settings file, %2 the system&apos;s reason, such as &quot;Read-only file system&quot;</extracomment>
        <translation>no se pudo guardar %1: %2</translation>
    </message>
    <message>
        <source>warning: %1 could not be read and was moved to %2; the settings it held are back to their defaults</source>
        <extracomment>%1 is the settings file, %2 the full path of the copy it was moved to</extracomment>
        <translation>aviso: no se pudo leer %1 y se movió a %2; la configuración que contenía vuelve a sus valores predeterminados</translation>
    </message>
</context>
<context>
    <name>GnomeCustomShortcuts</name>
    <message>
        <source>in GNOME&apos;s keyboard settings</source>
        <extracomment>Where a GNOME user adds custom shortcuts; follows &quot;bound&quot;, as in &quot;Ctrl+Alt+Super+4 — bound in GNOME&apos;s keyboard settings&quot;</extracomment>
        <translation>en la configuración del teclado de GNOME</translation>
    </message>
</context>
<context>
    <name>HotkeyManager</name>
    <message>
        <source>Interactive capture</source>
        <extracomment>The capture where the user picks a window or drags a rectangle; a menu entry and a settings row</extracomment>
        <translation>Captura interactiva</translation>
    </message>
    <message>
        <source>Full screen</source>
        <extracomment>The capture of the whole screen under the pointer; a menu entry and a settings row</extracomment>
        <translation>Pantalla completa</translation>
    </message>
</context>
<context>
    <name>KWinActivationWatch</name>
    <message>
        <source>Orvel: cancel the waiting paste</source>
        <extracomment>The name of Escape&apos;s shortcut in KDE&apos;s shortcut settings while a paste waits for the click</extracomment>
        <translation>Orvel: cancelar el pegado pendiente</translation>
    </message>
</context>
<context>
    <name>KWinRoutes</name>
    <message>
        <source>KDE&apos;s portal service (xdg-desktop-portal-kde)</source>
        <extracomment>A service that did not answer; keep the program name in parentheses</extracomment>
        <translation>el servicio de portal de KDE (xdg-desktop-portal-kde)</translation>
    </message>
</context>
<context>
    <name>PasteArmer</name>
    <message>
        <source>Click where to paste · %1 s  (Esc cancels)</source>
        <extracomment>The countdown beside the pointer while Orvel waits for the click; %1 is the seconds left</extracomment>
        <translation>Haga clic donde pegar · %1&#xa0;s  (Esc cancela)</translation>
    </message>
</context>
<context>
    <name>PortalProbe</name>
    <message>
        <source>the desktop portal (xdg-desktop-portal)</source>
        <extracomment>A service that did not answer; keep the program name in parentheses</extracomment>
        <translation>el portal del escritorio (xdg-desktop-portal)</translation>
    </message>
</context>
<context>
    <name>QelAboutView</name>
    <message>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Terms and components</source>
        <extracomment>A button that opens the licence and the list of components</extracomment>
        <translation>Condiciones y componentes</translation>
    </message>
    <message>
        <source>About %1</source>
        <extracomment>The window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>Acerca de %1</translation>
    </message>
</context>
<context>
    <name>QelArchive</name>
    <message>
        <source>link leading out of the folder: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>enlace que sale de la carpeta: %1</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>error desconocido</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memoria insuficiente</translation>
    </message>
    <message>
        <source>name that is not UTF-8: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>nombre que no está en UTF-8: %1</translation>
    </message>
    <message>
        <source>entry of a refused type: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>entrada de un tipo no permitido: %1</translation>
    </message>
</context>
<context>
    <name>QelErr</name>
    <message>
        <source>download refused (%1)</source>
        <extracomment>%1 is the cause, such as &quot;the server answered 404&quot;</extracomment>
        <translation>descarga rechazada (%1)</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <extracomment>%1 is an HTTP status code</extracomment>
        <translation>el servidor respondió %1</translation>
    </message>
    <message numerus="yes">
        <source>more than %n bytes</source>
        <translation>
            <numerusform>más de %n byte</numerusform>
            <numerusform>más de %n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>redirected to an address that is not safe</source>
        <translation>redirigido a una dirección que no es segura</translation>
    </message>
    <message>
        <source>not finished within %1 s</source>
        <extracomment>%1 is a number of seconds</extracomment>
        <translation>no terminó en %1&#xa0;s</translation>
    </message>
    <message>
        <source>invalid signature: the archive is not the one the maker signed</source>
        <translation>firma no válida: el archivo comprimido no es el que firmó el editor</translation>
    </message>
    <message>
        <source>the archive holds no copy of this application</source>
        <translation>el archivo comprimido no contiene esta aplicación</translation>
    </message>
    <message>
        <source>the archive holds build %1, which is not newer than the installed build %2</source>
        <extracomment>%1 and %2 are build numbers</extracomment>
        <translation>el archivo comprimido contiene la compilación %1, que no es más reciente que la compilación instalada %2</translation>
    </message>
    <message>
        <source>%1 failed (exit status %2)</source>
        <extracomment>%1 is a program, %2 its exit status</extracomment>
        <translation>%1 falló (código de salida %2)</translation>
    </message>
    <message>
        <source>%1 could not be started (%2)</source>
        <extracomment>%1 is a program, %2 the system&apos;s reason</extracomment>
        <translation>no se pudo iniciar %1 (%2)</translation>
    </message>
    <message>
        <source>%1 crashed (%2)</source>
        <extracomment>%1 is a program, %2 the system&apos;s reason</extracomment>
        <translation>%1 se bloqueó (%2)</translation>
    </message>
    <message>
        <source>unpacking failed (%1)</source>
        <translation>falló la descompresión (%1)</translation>
    </message>
</context>
<context>
    <name>QelKit</name>
    <message>
        <source>© 2026 The Orvel developers</source>
        <translation>© 2026 Los desarrolladores de Orvel</translation>
    </message>
</context>
<context>
    <name>QelKitMenu</name>
    <message>
        <source>About %1</source>
        <extracomment>%1 is the app&apos;s name, Orvel</extracomment>
        <translation>Acerca de %1</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <extracomment>%1 is the app&apos;s name, Orvel</extracomment>
        <translation>Salir de %1</translation>
    </message>
    <message>
        <source>Settings…</source>
        <extracomment>The menu entry that opens the settings window</extracomment>
        <translation>Configuración…</translation>
    </message>
</context>
<context>
    <name>QelRemote</name>
    <message>
        <source>Updates could not be checked</source>
        <translation>No se pudieron buscar actualizaciones</translation>
    </message>
    <message>
        <source>Check the internet connection and try again.</source>
        <translation>Compruebe la conexión a Internet e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>%1 is up to date</source>
        <extracomment>An alert&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>%1 está actualizado</translation>
    </message>
    <message>
        <source>Version %1 — no newer version for now.</source>
        <extracomment>%1 is the running version, such as 0.1.0</extracomment>
        <translation>Versión %1: por ahora no hay ninguna versión más reciente.</translation>
    </message>
    <message>
        <source>New version of %1: %2</source>
        <extracomment>An alert&apos;s title; %1 is the app&apos;s name, Orvel, %2 the new version</extracomment>
        <translation>Nueva versión de %1: %2</translation>
    </message>
    <message>
        <source>You have version %1. The app will relaunch by itself.</source>
        <extracomment>%1 is the running version, such as 0.1.0</extracomment>
        <translation>Tiene la versión %1. La aplicación se reiniciará sola.</translation>
    </message>
    <message>
        <source>Update</source>
        <extracomment>A button: install the new version now</extracomment>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Later</source>
        <extracomment>A button: not now</extracomment>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <extracomment>A button: do not offer this version again</extracomment>
        <translation>Omitir esta versión</translation>
    </message>
</context>
<context>
    <name>QelSettingsShell</name>
    <message>
        <source>About</source>
        <extracomment>The settings window&apos;s page about the app</extracomment>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Settings</source>
        <extracomment>The settings window&apos;s page of settings</extracomment>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>%1 Settings</source>
        <extracomment>The settings window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>Configuración de %1</translation>
    </message>
</context>
<context>
    <name>QelUpdater</name>
    <message>
        <source>The update could not be installed</source>
        <translation>No se pudo instalar la actualización</translation>
    </message>
    <message>
        <source>You can download it from %1.</source>
        <extracomment>%1 is the web site the update comes from</extracomment>
        <translation>Puede descargarla desde %1.</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>%1 Settings</source>
        <extracomment>The settings window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>Configuración de %1</translation>
    </message>
    <message>
        <source>After this delay without a click, the paste is dropped — the capture stays in %1 and on the clipboard.</source>
        <extracomment>Under the paste timeout; %1 is the captures folder, such as ~/Pictures/Orvel</extracomment>
        <translation>Si pasa este tiempo sin un clic, se cancela el pegado; la captura sigue en %1 y en el portapapeles.</translation>
    </message>
    <message>
        <source>This desktop does not let Orvel type the paste: the capture waits on the clipboard, Ctrl+V pastes it.</source>
        <translation>Este escritorio no permite que Orvel teclee el pegado: la captura espera en el portapapeles y Ctrl+V la pega.</translation>
    </message>
    <message>
        <source>This desktop does not tell when you move to another program: Orvel cannot wait for your click, Ctrl+V pastes the capture.</source>
        <translation>Este escritorio no indica cuándo cambia a otro programa: Orvel no puede esperar su clic y Ctrl+V pega la captura.</translation>
    </message>
    <message>
        <source>On this desktop Orvel cannot see clicks in other programs: &quot;wait for a click&quot; pastes when you switch to another window (a click into it does), and Ctrl+V pastes at any time.</source>
        <extracomment>&quot;wait for a click&quot; is the tray menu&apos;s &quot;Wait for a click (%1 s)&quot;</extracomment>
        <translation>En este escritorio Orvel no ve los clics en otros programas: «Esperar un clic» pega cuando cambia a otra ventana (basta con hacer clic en ella) y Ctrl+V pega en cualquier momento.</translation>
    </message>
    <message>
        <source>Default</source>
        <extracomment>A button: put the shortcut back to its default</extracomment>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Paste timeout</source>
        <extracomment>How long Orvel waits for the click before it gives up the paste</extracomment>
        <translation>Espera para pegar</translation>
    </message>
    <message>
        <source>seconds</source>
        <extracomment>After the paste timeout&apos;s number field</extracomment>
        <translation>segundos</translation>
    </message>
    <message>
        <source>This desktop does not let programs set their own shortcuts: in its keyboard settings, bind your keys to the commands &quot;orvel capture-interactive&quot; and &quot;orvel capture-screen&quot;.</source>
        <extracomment>Keep the two commands as they are</extracomment>
        <translation>Este escritorio no permite que los programas definan sus propios atajos: en su configuración del teclado, asigne sus teclas a las órdenes «orvel capture-interactive» y «orvel capture-screen».</translation>
    </message>
    <message>
        <source>Click a field, then type the shortcut. Esc cancels, Backspace restores the default. At least one modifier (Ctrl, Alt or Super) is needed.</source>
        <extracomment>Name the keys as the desktop&apos;s keyboard does in your language</extracomment>
        <translation>Haga clic en un campo y pulse el atajo. Esc cancela y Retroceso restablece el predeterminado. Se necesita al menos un modificador (Ctrl, Alt o Super).</translation>
    </message>
    <message>
        <source>⚠️ Inactive shortcut: %1. It is already used by the system or another app.</source>
        <extracomment>%1 names the captures whose shortcut is taken, such as &quot;Interactive capture&quot;</extracomment>
        <translation>⚠️ Atajo inactivo: %1. Ya lo usa el sistema u otra aplicación.</translation>
    </message>
    <message>
        <source>%1 did not answer, so Orvel could not set its shortcuts. The commands &quot;orvel capture-interactive&quot; and &quot;orvel capture-screen&quot; still work: bind your keys to them in the desktop&apos;s keyboard settings.</source>
        <extracomment>%1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;; keep the two commands as they are</extracomment>
        <translation>%1 no respondió, así que Orvel no pudo definir sus atajos. Las órdenes «orvel capture-interactive» y «orvel capture-screen» siguen funcionando: asígneles sus teclas en la configuración del teclado del escritorio.</translation>
    </message>
</context>
<context>
    <name>Shortcut</name>
    <message>
        <source>Space</source>
        <comment>key</comment>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Return</source>
        <comment>key</comment>
        <translation>Intro</translation>
    </message>
    <message>
        <source>Tab</source>
        <comment>key</comment>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Backspace</source>
        <comment>key</comment>
        <translation>Retroceso</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>key</comment>
        <translation>Supr</translation>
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
        <translation>Inicio</translation>
    </message>
    <message>
        <source>End</source>
        <comment>key</comment>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Page Up</source>
        <comment>key</comment>
        <translation>Re Pág</translation>
    </message>
    <message>
        <source>Page Down</source>
        <comment>key</comment>
        <translation>Av Pág</translation>
    </message>
    <message>
        <source>Left</source>
        <comment>key</comment>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Right</source>
        <comment>key</comment>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Up</source>
        <comment>key</comment>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Down</source>
        <comment>key</comment>
        <translation>Abajo</translation>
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
        <translation>Mayús</translation>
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
        <translation>Añada Ctrl, Alt o Super</translation>
    </message>
    <message>
        <source>Shortcut unavailable</source>
        <extracomment>Shown in the shortcut field (about 140 pixels wide) when the combination is taken</extracomment>
        <translation>Atajo no disponible</translation>
    </message>
    <message>
        <source>Type a shortcut…</source>
        <extracomment>Shown in the shortcut field (about 140 pixels wide) while it records</extracomment>
        <translation>Pulse un atajo…</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>The file</source>
        <translation>El archivo</translation>
    </message>
    <message>
        <source>The picture</source>
        <translation>La imagen</translation>
    </message>
    <message>
        <source>The file path</source>
        <translation>La ruta del archivo</translation>
    </message>
    <message>
        <source>Pastes the file, like a drag and drop.
The JPEG arrives intact.</source>
        <extracomment>Explains the first choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>Pega el archivo, como al arrastrar y soltar.
El JPEG llega intacto.</translation>
    </message>
    <message>
        <source>⚠️ Offers the JPEG (image/jpeg) and a PNG made
on request (image/png): the program you paste
into takes whichever it reads, often the PNG,
much heavier. Prefer “The file”.</source>
        <extracomment>Explains the second choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>⚠️ Ofrece el JPEG (image/jpeg) y un PNG creado
a petición (image/png): el programa donde pega
toma el que sabe leer, a menudo el PNG, mucho
más pesado. Mejor «El archivo».</translation>
    </message>
    <message>
        <source>Pastes the path as text. Very reliable, but
the file must be read on arrival.</source>
        <extracomment>Explains the third choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>Pega la ruta como texto. Muy fiable, pero
hay que leer el archivo al llegar.</translation>
    </message>
    <message>
        <source>The file (JPEG intact)</source>
        <translation>El archivo (JPEG intacto)</translation>
    </message>
    <message>
        <source>Light (85%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Ligera (85&#xa0;%)</translation>
    </message>
    <message>
        <source>Balanced (72%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Equilibrada (72&#xa0;%)</translation>
    </message>
    <message>
        <source>Strong (55%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Fuerte (55&#xa0;%)</translation>
    </message>
    <message>
        <source>Wait for a click (%1 s)</source>
        <extracomment>%1 is a number of seconds</extracomment>
        <translation>Esperar un clic (%1&#xa0;s)</translation>
    </message>
    <message>
        <source>Paste right away</source>
        <translation>Pegar enseguida</translation>
    </message>
    <message>
        <source>Paste nothing</source>
        <translation>No pegar nada</translation>
    </message>
    <message>
        <source>This desktop does not let Orvel type the paste: Ctrl+V pastes the capture.</source>
        <translation>Este escritorio no permite que Orvel teclee el pegado: Ctrl+V pega la captura.</translation>
    </message>
    <message>
        <source>This desktop does not tell when you move to another program: Ctrl+V pastes the capture.</source>
        <translation>Este escritorio no indica cuándo cambia de programa: Ctrl+V pega la captura.</translation>
    </message>
    <message>
        <source>Here the click waited for is a switch to another window; Ctrl+V pastes too.</source>
        <translation>Aquí el clic esperado es el cambio a otra ventana; Ctrl+V también pega.</translation>
    </message>
    <message>
        <source>Delay: %1 s</source>
        <extracomment>How long Orvel waits for the click; %1 is a number of seconds</extracomment>
        <translation>Espera: %1&#xa0;s</translation>
    </message>
    <message>
        <source>Last: %1 (resized)</source>
        <extracomment>The last capture; %1 is its size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>Última: %1 (reducida)</translation>
    </message>
    <message>
        <source>Last: %1</source>
        <translation>Última: %1</translation>
    </message>
    <message>
        <source>%1 — inactive</source>
        <extracomment>%1 is a shortcut, such as Ctrl+Alt+Super+4, that another program holds</extracomment>
        <translation>%1, inactivo</translation>
    </message>
    <message>
        <source>Copy again to the clipboard</source>
        <translation>Copiar de nuevo al portapapeles</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
    <message>
        <source>What is pasted: %1</source>
        <extracomment>%1 is the chosen mode: &quot;The file&quot;, &quot;The picture&quot; or &quot;The file path&quot;</extracomment>
        <translation>Qué se pega: %1</translation>
    </message>
    <message>
        <source>Longest side: %1 px</source>
        <extracomment>The longest side of the stored picture; %1 is a number of pixels</extracomment>
        <translation>Lado mayor: %1&#xa0;px</translation>
    </message>
    <message>
        <source>JPEG compression</source>
        <translation>Compresión JPEG</translation>
    </message>
    <message>
        <source>After the capture</source>
        <translation>Después de la captura</translation>
    </message>
    <message>
        <source>Shutter sound</source>
        <translation>Sonido del obturador</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <extracomment>A check box: start Orvel when the user logs in</extracomment>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Open the captures folder</source>
        <translation>Abrir la carpeta de capturas</translation>
    </message>
    <message>
        <source>no shortcut: %1 did not answer</source>
        <extracomment>In a capture&apos;s menu entry; %1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;</extracomment>
        <translation>sin atajo: %1 no respondió</translation>
    </message>
    <message>
        <source>no shortcut: bind one in the desktop&apos;s keyboard settings</source>
        <extracomment>In a capture&apos;s menu entry, where the desktop lets no program set its own shortcuts</extracomment>
        <translation>sin atajo: asigne uno en la configuración del teclado del escritorio</translation>
    </message>
    <message>
        <source>no key bound %1</source>
        <extracomment>In a capture&apos;s menu entry; %1 is where, such as &quot;in sway&apos;s config&quot;</extracomment>
        <translation>ninguna tecla asignada %1</translation>
    </message>
    <message>
        <source>%1 — bound %2</source>
        <extracomment>In a capture&apos;s menu entry; %1 is a shortcut, such as Ctrl+Alt+Super+4, %2 where it is bound, such as &quot;in sway&apos;s config&quot;</extracomment>
        <translation>%1 — asignado %2</translation>
    </message>
</context>
<context>
    <name>SwayConfigKeys</name>
    <message>
        <source>in sway&apos;s config</source>
        <extracomment>Where a sway user binds keys; follows &quot;bound&quot;, as in &quot;Ctrl+Alt+Super+4 — bound in sway&apos;s config&quot;</extracomment>
        <translation>en la configuración de sway</translation>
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
        <translation>orvel: no hay bandeja del sistema en este escritorio, y no permite que los programas definan sus propios atajos.
En su configuración del teclado, asigne sus teclas a `orvel capture-interactive` y `orvel capture-screen`;
ejecute %1 para abrir la configuración.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop. The shortcuts %1 and %2 still work;
run %3 to open the settings.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel: no hay bandeja del sistema en este escritorio. Los atajos %1 y %2 siguen funcionando;
ejecute %3 para abrir la configuración.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop, and the shortcuts %1 and %2 are taken by another program;
run %3 to choose others.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel: no hay bandeja del sistema en este escritorio, y otro programa ocupa los atajos %1 y %2;
ejecute %3 para elegir otros.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop. The shortcut %1 still works; %2 is taken by another program.
Run %3 to choose another one.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel: no hay bandeja del sistema en este escritorio. El atajo %1 sigue funcionando; otro programa ocupa %2.
Ejecute %3 para elegir otro.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop, and %1 did not answer, so Orvel has no shortcuts.
`orvel capture-interactive` and `orvel capture-screen` still work: bind your keys to them in the desktop&apos;s keyboard settings;
run %2 to open the settings.
</source>
        <extracomment>Printed in a terminal; keep the commands between backquotes as they are. %1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;, %2 is `orvel settings`</extracomment>
        <translation>orvel: no hay bandeja del sistema en este escritorio, y %1 no respondió, así que Orvel no tiene atajos.
`orvel capture-interactive` y `orvel capture-screen` siguen funcionando: asígneles sus teclas en la configuración del teclado del escritorio;
ejecute %2 para abrir la configuración.
</translation>
    </message>
</context>
<context>
    <name>XdgAutostartItem</name>
    <message>
        <source>Orvel cannot be launched at login from this location: %1</source>
        <extracomment>%1 is the program&apos;s path</extracomment>
        <translation>Orvel no se puede abrir al iniciar sesión desde esta ubicación: %1</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>No se pudo crear la carpeta %1.</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <extracomment>%1 is a file, %2 the system&apos;s reason</extracomment>
        <translation>No se pudo escribir el archivo %1: %2</translation>
    </message>
    <message>
        <source>The file %1 could not be removed: %2</source>
        <extracomment>%1 is a file, %2 the system&apos;s reason</extracomment>
        <translation>No se pudo eliminar el archivo %1: %2</translation>
    </message>
</context>
</TS>
