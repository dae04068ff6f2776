<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Capture ready</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>Capture prête</translation>
    </message>
    <message>
        <source>%1 · Ctrl+V to paste</source>
        <translation>%1 · Ctrl+V pour coller</translation>
    </message>
    <message>
        <source>Capture failed</source>
        <translation>Capture échouée</translation>
    </message>
    <message>
        <source>Paste cancelled</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, %2 the folder it is stored in</extracomment>
        <translation>Collage annulé</translation>
    </message>
    <message>
        <source>%1 · kept in %2, Ctrl+V still works</source>
        <translation>%1 · gardée dans %2, Ctrl+V reste possible</translation>
    </message>
    <message>
        <source>a terminal cannot take a picture</source>
        <translation>un terminal ne colle pas d’image</translation>
    </message>
    <message>
        <source>a terminal cannot take a file</source>
        <translation>un terminal ne colle pas de fichier</translation>
    </message>
    <message>
        <source>this desktop does not let Orvel type</source>
        <extracomment>The reason in &quot;Not pasted&quot;&apos;s notification</extracomment>
        <translation>ce bureau ne laisse pas Orvel taper au clavier</translation>
    </message>
    <message>
        <source>the paste keystroke could not be sent</source>
        <extracomment>The reason in &quot;Not pasted&quot;&apos;s notification</extracomment>
        <translation>la touche de collage n’a pas pu être envoyée</translation>
    </message>
    <message>
        <source>Not pasted</source>
        <extracomment>Notification title: the capture (feminine in French) was not pasted</extracomment>
        <translation>Pas collée</translation>
    </message>
    <message>
        <source>%1 · %2; it is on the clipboard, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body; %1 is the capture&apos;s size, %2 the reason, such as &quot;a terminal cannot take a file&quot;</extracomment>
        <translation>%1 · %2 ; elle est dans le presse-papiers, Ctrl+V pour la coller ailleurs</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <extracomment>Title of the notification that says why launching at login could not be set</extracomment>
        <translation>Lancement au démarrage</translation>
    </message>
    <message>
        <source>Shortcut unavailable</source>
        <translation>Raccourci indisponible</translation>
    </message>
    <message>
        <source>%1: already in use. Menu → %2 to choose another one.</source>
        <extracomment>%1 names the captures whose shortcut is taken, %2 is the menu entry &quot;Settings…&quot;</extracomment>
        <translation>%1 : combinaison déjà prise. Menu → %2 pour en choisir une autre.</translation>
    </message>
    <message>
        <source>Settings could not be read</source>
        <extracomment>Notification title: the settings file could not be read, and the settings are back to their defaults</extracomment>
        <translation>Réglages illisibles</translation>
    </message>
    <message>
        <source>The unreadable file was moved to %1; the settings are back to their defaults.</source>
        <extracomment>Notification body; %1 is the full path of the copy the unreadable settings file was moved to</extracomment>
        <translation>Le fichier illisible a été déplacé vers %1 ; les réglages ont repris leurs valeurs par défaut.</translation>
    </message>
    <message>
        <source>The program took nothing from the clipboard; the capture is still there, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body: the paste keystroke went out, but the program read nothing of the clipboard</extracomment>
        <translation>Le programme n’a rien pris dans le presse-papiers ; la capture y est toujours, Ctrl+V pour la coller ailleurs</translation>
    </message>
    <message>
        <source>%1 took nothing from the clipboard; the capture is still there, Ctrl+V pastes it elsewhere</source>
        <extracomment>Notification body; %1 is the program the paste went to, such as &quot;Thunar&quot;</extracomment>
        <translation>%1 n’a rien pris dans le presse-papiers ; la capture y est toujours, Ctrl+V pour la coller ailleurs</translation>
    </message>
    <message>
        <source>Shortcuts unavailable</source>
        <extracomment>Notification title: no shortcut works, because a service of the desktop did not answer</extracomment>
        <translation>Raccourcis indisponibles</translation>
    </message>
    <message>
        <source>%1 did not answer. The commands orvel capture-interactive and orvel capture-screen still work.</source>
        <extracomment>Notification body; %1 names the service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;</extracomment>
        <translation>%1 n’a pas répondu. Les commandes orvel capture-interactive et orvel capture-screen fonctionnent toujours.</translation>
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
        <translation>usage : orvel capture [--full-screen | --rect x,y,w,h | --window id]
  --full-screen    l’écran sous le pointeur (par défaut)
  --rect x,y,w,h   une zone, comptée depuis le coin haut gauche de l’écran principal
  --window id      une fenêtre avec son cadre (id décimal ou en hexadécimal 0x)
                   sans gestionnaire de composition, ce qui la couvre apparaît sur l’image
Affiche le chemin du JPEG enregistré, puis ses dimensions et son poids.
</translation>
    </message>
    <message>
        <source>%1 (resized)</source>
        <extracomment>%1 is the capture&apos;s size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>%1 (réduite)</translation>
    </message>
</context>
<context>
    <name>CaptureError</name>
    <message>
        <source>orvel-capture did not finish within %1 s and was stopped.</source>
        <translation>orvel-capture ne s&apos;est pas terminé en %1 s et a été arrêté.</translation>
    </message>
    <message>
        <source>No temporary folder for the capture: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>Pas de dossier temporaire pour la capture : %1.</translation>
    </message>
    <message>
        <source>orvel-capture produced nothing.</source>
        <translation>orvel-capture n&apos;a rien produit.</translation>
    </message>
    <message>
        <source>orvel-capture produced nothing: %1.</source>
        <translation>orvel-capture n&apos;a rien produit : %1.</translation>
    </message>
    <message>
        <source> Check access to the X11 display.</source>
        <extracomment>Follows &quot;orvel-capture produced nothing.&quot; in the same message</extracomment>
        <translation> Vérifiez l&apos;accès à l&apos;affichage X11.</translation>
    </message>
    <message>
        <source>The area is not on any screen.</source>
        <translation>La zone demandée ne touche aucun écran.</translation>
    </message>
    <message>
        <source>Unreadable picture.</source>
        <translation>Image illisible.</translation>
    </message>
    <message>
        <source>Cannot save the capture in %1: %2.</source>
        <extracomment>%1 is a folder, %2 the system&apos;s reason</extracomment>
        <translation>Impossible d&apos;enregistrer la capture dans %1 : %2.</translation>
    </message>
    <message>
        <source>Encoding failed.</source>
        <translation>Échec de l&apos;encodage.</translation>
    </message>
    <message>
        <source>Unexpected error.</source>
        <translation>Erreur inattendue.</translation>
    </message>
    <message>
        <source>Unexpected error: %1.</source>
        <translation>Erreur inattendue : %1.</translation>
    </message>
    <message>
        <source>The desktop asked whether programs may take screenshots, and no answer came within %1 s: the capture was given up. Capture again to answer it.</source>
        <translation>Le bureau a demandé si les programmes pouvaient faire des captures d’écran, et aucune réponse n’est venue en %1 s : la capture a été abandonnée. Capturez à nouveau pour répondre.</translation>
    </message>
    <message>
        <source>The desktop does not let Orvel take screenshots: when it asked whether programs may take them, the answer was no. Orvel&apos;s README (GNOME) tells how to allow them again.</source>
        <translation>Le bureau ne permet pas à Orvel de faire des captures d’écran : quand il a demandé si les programmes le pouvaient, la réponse a été non. Le README d’Orvel (GNOME) explique comment les autoriser à nouveau.</translation>
    </message>
</context>
<context>
    <name>CaptureResult</name>
    <message>
        <source>%1×%2 · %3 KB</source>
        <extracomment>A capture&apos;s size: %1×%2 pixels, %3 kibibytes (KB as desktops write file sizes)</extracomment>
        <translation>%1×%2 · %3 Ko</translation>
    </message>
</context>
<context>
    <name>CommandAnswer</name>
    <message>
        <source>orvel: the capture was cancelled</source>
        <extracomment>Printed in a terminal when the user cancelled `orvel capture-interactive`</extracomment>
        <translation>orvel : la capture a été annulée</translation>
    </message>
    <message>
        <source>orvel: the running Orvel gave no outcome within %1 s</source>
        <extracomment>Printed in a terminal; %1 is a number of seconds</extracomment>
        <translation>orvel : l’Orvel en cours n’a donné aucune issue en %1 s</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Orvel turns a screenshot into a compact JPEG in %1 and pastes it
where you click next.
</source>
        <extracomment>`orvel --help`, its first lines; %1 is the captures folder, such as ~/Pictures/Orvel</extracomment>
        <translation>Orvel fait d’une capture d’écran un JPEG compact, rangé dans %1, et le colle
là où vous cliquez ensuite.
</translation>
    </message>
    <message>
        <source>one of the commands above</source>
        <extracomment>`orvel --help`: what the command argument is</extracomment>
        <translation>une des commandes ci-dessus</translation>
    </message>
    <message>
        <source>orvel: unknown command %1</source>
        <extracomment>%1 is what the user typed</extracomment>
        <translation>orvel : commande inconnue %1</translation>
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
        <translation>Commandes :
  (aucune)              lancer Orvel dans la zone de notification (Ctrl+Alt+Super+4 : choisir une
                        fenêtre ou une zone, Ctrl+Alt+Super+5 : l’écran sous le pointeur)
  orvel settings        ouvrir la fenêtre des réglages (en lançant Orvel au besoin)
  orvel capture-interactive
  orvel capture-screen  lancer une capture dans l’Orvel en cours, comme le font ses raccourcis
                        (pour les bureaux où vous les associez dans les réglages du clavier),
                        et afficher son issue comme orvel capture ; elles attendent %1 s
                        au plus, et une capture annulée finit avec le code %2
  orvel capture [--full-screen | --rect x,y,w,h | --window id]
                        une capture depuis un terminal ; affiche le fichier enregistré
  orvel defaults read [clé]
  orvel defaults write clé [--int|--double|--bool|--string] valeur
  orvel defaults delete clé
                        lire et modifier les réglages</translation>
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
        <translation>usage :
  orvel defaults read [clé]
  orvel defaults write clé [--int|--double|--bool|--string] valeur
  orvel defaults delete clé
</translation>
    </message>
    <message>
        <source>no value stored for key &quot;%1&quot;</source>
        <translation>aucune valeur enregistrée pour la clé « %1 »</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an integer</source>
        <translation>« %1 » n’est pas un nombre entier</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>« %1 » n’est pas un nombre</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a boolean (true, false, yes, no, 1 or 0)</source>
        <extracomment>Keep the words true, false, yes and no: they are what the command understands</extracomment>
        <translation>« %1 » n’est pas un booléen (true, false, yes, no, 1 ou 0)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value of %2 (possible values: %3)</source>
        <extracomment>%1 is the value given, %2 the setting&apos;s key, %3 the values it takes</extracomment>
        <translation>« %1 » n’est pas une valeur de %2 (valeurs possibles : %3)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut (key code:modifiers, for example %2)</source>
        <extracomment>%2 is a stored shortcut such as 21:6400</extracomment>
        <translation>« %1 » n’est pas un raccourci (code de touche:modificateurs, par exemple %2)</translation>
    </message>
    <message>
        <source>warning: Orvel reads &quot;%1&quot; as %2; this value will count as zero</source>
        <extracomment>%1 is a setting&apos;s key, %2 a type flag such as --int</extracomment>
        <translation>attention : Orvel lit « %1 » avec %2 ; cette valeur comptera pour zéro</translation>
    </message>
    <message>
        <source>too many arguments</source>
        <translation>trop d’arguments</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
    </message>
    <message>
        <source>a key and a value are needed</source>
        <translation>il faut une clé et une valeur</translation>
    </message>
    <message>
        <source>the key is empty</source>
        <translation>la clé est vide</translation>
    </message>
    <message>
        <source>a key is needed</source>
        <translation>il faut une clé</translation>
    </message>
    <message>
        <source>missing action</source>
        <extracomment>The action is read, write or delete</extracomment>
        <translation>il manque l’action</translation>
    </message>
    <message>
        <source>unknown action %1</source>
        <translation>action inconnue %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: %2 is not the code of a key it takes</source>
        <extracomment>%1 is the value given, such as 99999:4096; %2 its key code, the number before the colon</extracomment>
        <translation>« %1 » n’est pas un raccourci utilisable par Orvel : %2 n’est le code d’aucune touche qu’il accepte</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: its modifiers are a sum of %2, and nothing else</source>
        <extracomment>%1 is the value given; %2 lists the modifiers with their numbers, such as &quot;Ctrl 4096, Alt 2048, Shift 512, Super 256&quot;</extracomment>
        <translation>« %1 » n’est pas un raccourci utilisable par Orvel : ses modificateurs sont une somme de %2, et rien d’autre</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a shortcut Orvel can use: it needs Ctrl, Alt or Super (its modifiers are a sum of %2)</source>
        <extracomment>%1 is the value given; %2 lists the modifiers with their numbers, such as &quot;Ctrl 4096, Alt 2048, Shift 512, Super 256&quot;</extracomment>
        <translation>« %1 » n’est pas un raccourci utilisable par Orvel : il faut Ctrl, Alt ou Super (ses modificateurs sont une somme de %2)</translation>
    </message>
    <message>
        <source>%1 must be between %2 and %3</source>
        <extracomment>%1 is a setting&apos;s key, %2 and %3 the smallest and the largest value it takes</extracomment>
        <translation>%1 doit être compris entre %2 et %3</translation>
    </message>
    <message>
        <source>could not read %1: %2</source>
        <extracomment>%1 is the settings file, %2 the system&apos;s reason, such as &quot;Permission denied&quot;</extracomment>
        <translation>impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>could not save %1: %2</source>
        <extracomment>%1 is the settings file, %2 the system&apos;s reason, such as &quot;Read-only file system&quot;</extracomment>
        <translation>impossible d’enregistrer %1 : %2</translation>
    </message>
    <message>
        <source>warning: %1 could not be read and was moved to %2; the settings it held are back to their defaults</source>
        <extracomment>%1 is the settings file, %2 the full path of the copy it was moved to</extracomment>
        <translation>attention : %1 était illisible et a été déplacé vers %2 ; les réglages qu’il contenait ont repris leurs valeurs par défaut</translation>
    </message>
</context>
<context>
    <name>GnomeCustomShortcuts</name>
    <message>
        <source>in GNOME&apos;s keyboard settings</source>
        <extracomment>Where a GNOME user adds custom shortcuts; follows &quot;bound&quot;, as in &quot;Ctrl+Alt+Super+4 — bound in GNOME&apos;s keyboard settings&quot;</extracomment>
        <translation>dans les réglages du clavier de GNOME</translation>
    </message>
</context>
<context>
    <name>HotkeyManager</name>
    <message>
        <source>Interactive capture</source>
        <extracomment>The capture where the user picks a window or drags a rectangle; a menu entry and a settings row</extracomment>
        <translation>Capture interactive</translation>
    </message>
    <message>
        <source>Full screen</source>
        <extracomment>The capture of the whole screen under the pointer; a menu entry and a settings row</extracomment>
        <translation>Écran entier</translation>
    </message>
</context>
<context>
    <name>KWinActivationWatch</name>
    <message>
        <source>Orvel: cancel the waiting paste</source>
        <extracomment>The name of Escape&apos;s shortcut in KDE&apos;s shortcut settings while a paste waits for the click</extracomment>
        <translation>Orvel : annuler le collage en attente</translation>
    </message>
</context>
<context>
    <name>KWinRoutes</name>
    <message>
        <source>KDE&apos;s portal service (xdg-desktop-portal-kde)</source>
        <extracomment>A service that did not answer; keep the program name in parentheses</extracomment>
        <translation>le service de portail de KDE (xdg-desktop-portal-kde)</translation>
    </message>
</context>
<context>
    <name>PasteArmer</name>
    <message>
        <source>Click where to paste · %1 s  (Esc cancels)</source>
        <extracomment>The countdown beside the pointer while Orvel waits for the click; %1 is the seconds left</extracomment>
        <translation>Cliquez où coller · %1 s  (Échap annule)</translation>
    </message>
</context>
<context>
    <name>PortalProbe</name>
    <message>
        <source>the desktop portal (xdg-desktop-portal)</source>
        <extracomment>A service that did not answer; keep the program name in parentheses</extracomment>
        <translation>le portail du bureau (xdg-desktop-portal)</translation>
    </message>
</context>
<context>
    <name>QelAboutView</name>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher les mises à jour…</translation>
    </message>
    <message>
        <source>Terms and components</source>
        <extracomment>A button that opens the licence and the list of components</extracomment>
        <translation>Conditions et composants</translation>
    </message>
    <message>
        <source>About %1</source>
        <extracomment>The window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>À propos de %1</translation>
    </message>
</context>
<context>
    <name>QelArchive</name>
    <message>
        <source>link leading out of the folder: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>lien hors du dossier : %1</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>erreur inconnue</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>mémoire insuffisante</translation>
    </message>
    <message>
        <source>name that is not UTF-8: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>nom qui n&apos;est pas en UTF-8 : %1</translation>
    </message>
    <message>
        <source>entry of a refused type: %1</source>
        <extracomment>Why an update&apos;s archive is refused; %1 is a file name inside the archive</extracomment>
        <translation>type d&apos;entrée refusé : %1</translation>
    </message>
</context>
<context>
    <name>QelErr</name>
    <message>
        <source>download refused (%1)</source>
        <extracomment>%1 is the cause, such as &quot;the server answered 404&quot;</extracomment>
        <translation>téléchargement refusé (%1)</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <extracomment>%1 is an HTTP status code</extracomment>
        <translation>le serveur a répondu %1</translation>
    </message>
    <message numerus="yes">
        <source>more than %n bytes</source>
        <translation>
            <numerusform>plus de %n octet</numerusform>
            <numerusform>plus de %n octets</numerusform>
        </translation>
    </message>
    <message>
        <source>redirected to an address that is not safe</source>
        <translation>redirection vers une adresse non sûre</translation>
    </message>
    <message>
        <source>not finished within %1 s</source>
        <extracomment>%1 is a number of seconds</extracomment>
        <translation>pas terminé en %1 s</translation>
    </message>
    <message>
        <source>invalid signature: the archive is not the one the maker signed</source>
        <translation>signature invalide : l&apos;archive n&apos;est pas celle que l&apos;éditeur a signée</translation>
    </message>
    <message>
        <source>the archive holds no copy of this application</source>
        <translation>application introuvable dans l&apos;archive</translation>
    </message>
    <message>
        <source>the archive holds build %1, which is not newer than the installed build %2</source>
        <extracomment>%1 and %2 are build numbers</extracomment>
        <translation>l&apos;archive contient la version %1, qui n&apos;est pas plus récente que la version %2 installée</translation>
    </message>
    <message>
        <source>%1 failed (exit status %2)</source>
        <extracomment>%1 is a program, %2 its exit status</extracomment>
        <translation>%1 a échoué (code de sortie %2)</translation>
    </message>
    <message>
        <source>%1 could not be started (%2)</source>
        <extracomment>%1 is a program, %2 the system&apos;s reason</extracomment>
        <translation>%1 n’a pas pu démarrer (%2)</translation>
    </message>
    <message>
        <source>%1 crashed (%2)</source>
        <extracomment>%1 is a program, %2 the system&apos;s reason</extracomment>
        <translation>%1 s’est arrêté brutalement (%2)</translation>
    </message>
    <message>
        <source>unpacking failed (%1)</source>
        <translation>la décompression a échoué (%1)</translation>
    </message>
</context>
<context>
    <name>QelKit</name>
    <message>
        <source>© 2026 The Orvel developers</source>
        <translation>© 2026 Les développeurs d&apos;Orvel</translation>
    </message>
</context>
<context>
    <name>QelKitMenu</name>
    <message>
        <source>About %1</source>
        <extracomment>%1 is the app&apos;s name, Orvel</extracomment>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher les mises à jour…</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <extracomment>%1 is the app&apos;s name, Orvel</extracomment>
        <translation>Quitter %1</translation>
    </message>
    <message>
        <source>Settings…</source>
        <extracomment>The menu entry that opens the settings window</extracomment>
        <translation>Réglages…</translation>
    </message>
</context>
<context>
    <name>QelRemote</name>
    <message>
        <source>Updates could not be checked</source>
        <translation>Impossible de vérifier les mises à jour</translation>
    </message>
    <message>
        <source>Check the internet connection and try again.</source>
        <translation>Vérifiez la connexion Internet puis réessayez.</translation>
    </message>
    <message>
        <source>%1 is up to date</source>
        <extracomment>An alert&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>%1 est à jour</translation>
    </message>
    <message>
        <source>Version %1 — no newer version for now.</source>
        <extracomment>%1 is the running version, such as 0.1.0</extracomment>
        <translation>Version %1 — aucune nouvelle version pour l&apos;instant.</translation>
    </message>
    <message>
        <source>New version of %1: %2</source>
        <extracomment>An alert&apos;s title; %1 is the app&apos;s name, Orvel, %2 the new version</extracomment>
        <translation>Nouvelle version de %1 : %2</translation>
    </message>
    <message>
        <source>You have version %1. The app will relaunch by itself.</source>
        <extracomment>%1 is the running version, such as 0.1.0</extracomment>
        <translation>Vous avez la version %1. L&apos;application se relancera toute seule.</translation>
    </message>
    <message>
        <source>Update</source>
        <extracomment>A button: install the new version now</extracomment>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Later</source>
        <extracomment>A button: not now</extracomment>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <extracomment>A button: do not offer this version again</extracomment>
        <translation>Ignorer cette version</translation>
    </message>
</context>
<context>
    <name>QelSettingsShell</name>
    <message>
        <source>About</source>
        <extracomment>The settings window&apos;s page about the app</extracomment>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Settings</source>
        <extracomment>The settings window&apos;s page of settings</extracomment>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>%1 Settings</source>
        <extracomment>The settings window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>Réglages %1</translation>
    </message>
</context>
<context>
    <name>QelUpdater</name>
    <message>
        <source>The update could not be installed</source>
        <translation>La mise à jour n&apos;a pas pu s&apos;installer</translation>
    </message>
    <message>
        <source>You can download it from %1.</source>
        <extracomment>%1 is the web site the update comes from</extracomment>
        <translation>Vous pouvez la télécharger à la main sur %1.</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>%1 Settings</source>
        <extracomment>The settings window&apos;s title; %1 is the app&apos;s name, Orvel</extracomment>
        <translation>Réglages %1</translation>
    </message>
    <message>
        <source>After this delay without a click, the paste is dropped — the capture stays in %1 and on the clipboard.</source>
        <extracomment>Under the paste timeout; %1 is the captures folder, such as ~/Pictures/Orvel</extracomment>
        <translation>Passé ce délai sans clic, le collage est abandonné — la capture reste dans %1 et le presse-papiers la garde.</translation>
    </message>
    <message>
        <source>This desktop does not let Orvel type the paste: the capture waits on the clipboard, Ctrl+V pastes it.</source>
        <translation>Ce bureau ne laisse pas Orvel taper le collage : la capture attend dans le presse-papiers, Ctrl+V la colle.</translation>
    </message>
    <message>
        <source>This desktop does not tell when you move to another program: Orvel cannot wait for your click, Ctrl+V pastes the capture.</source>
        <translation>Ce bureau ne dit pas quand vous changez de programme : Orvel ne peut pas attendre votre clic, Ctrl+V colle la capture.</translation>
    </message>
    <message>
        <source>On this desktop Orvel cannot see clicks in other programs: &quot;wait for a click&quot; pastes when you switch to another window (a click into it does), and Ctrl+V pastes at any time.</source>
        <extracomment>&quot;wait for a click&quot; is the tray menu&apos;s &quot;Wait for a click (%1 s)&quot;</extracomment>
        <translation>Sur ce bureau, Orvel ne voit pas les clics dans les autres programmes : « attendre un clic » colle quand vous passez à une autre fenêtre (un clic dedans suffit), et Ctrl+V colle à tout moment.</translation>
    </message>
    <message>
        <source>Default</source>
        <extracomment>A button: put the shortcut back to its default</extracomment>
        <translation>Défaut</translation>
    </message>
    <message>
        <source>Paste timeout</source>
        <extracomment>How long Orvel waits for the click before it gives up the paste</extracomment>
        <translation>Expiration du collage</translation>
    </message>
    <message>
        <source>seconds</source>
        <extracomment>After the paste timeout&apos;s number field</extracomment>
        <translation>secondes</translation>
    </message>
    <message>
        <source>This desktop does not let programs set their own shortcuts: in its keyboard settings, bind your keys to the commands &quot;orvel capture-interactive&quot; and &quot;orvel capture-screen&quot;.</source>
        <extracomment>Keep the two commands as they are</extracomment>
        <translation>Ce bureau ne laisse pas les programmes choisir leurs raccourcis : dans ses réglages du clavier, associez vos touches aux commandes « orvel capture-interactive » et « orvel capture-screen ».</translation>
    </message>
    <message>
        <source>Click a field, then type the shortcut. Esc cancels, Backspace restores the default. At least one modifier (Ctrl, Alt or Super) is needed.</source>
        <extracomment>Name the keys as the desktop&apos;s keyboard does in your language</extracomment>
        <translation>Cliquez un champ puis tapez la combinaison. Échap annule, Retour arrière remet le défaut. Au moins un modificateur (Ctrl, Alt ou Super) est requis.</translation>
    </message>
    <message>
        <source>⚠️ Inactive shortcut: %1. It is already used by the system or another app.</source>
        <extracomment>%1 names the captures whose shortcut is taken, such as &quot;Interactive capture&quot;</extracomment>
        <translation>⚠️ Raccourci inactif : %1. La combinaison est déjà prise par le système ou une autre app.</translation>
    </message>
    <message>
        <source>%1 did not answer, so Orvel could not set its shortcuts. The commands &quot;orvel capture-interactive&quot; and &quot;orvel capture-screen&quot; still work: bind your keys to them in the desktop&apos;s keyboard settings.</source>
        <extracomment>%1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;; keep the two commands as they are</extracomment>
        <translation>%1 n’a pas répondu, Orvel n’a donc pas pu définir ses raccourcis. Les commandes «&#xa0;orvel capture-interactive&#xa0;» et «&#xa0;orvel capture-screen&#xa0;» fonctionnent toujours : associez-leur vos touches dans les réglages du clavier du bureau.</translation>
    </message>
</context>
<context>
    <name>Shortcut</name>
    <message>
        <source>Space</source>
        <comment>key</comment>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Return</source>
        <comment>key</comment>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Tab</source>
        <comment>key</comment>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Backspace</source>
        <comment>key</comment>
        <translation>Retour arrière</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>key</comment>
        <translation>Suppr</translation>
    </message>
    <message>
        <source>Esc</source>
        <comment>key</comment>
        <translation>Échap</translation>
    </message>
    <message>
        <source>Insert</source>
        <comment>key</comment>
        <translation>Inser</translation>
    </message>
    <message>
        <source>Home</source>
        <comment>key</comment>
        <translation>Début</translation>
    </message>
    <message>
        <source>End</source>
        <comment>key</comment>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Page Up</source>
        <comment>key</comment>
        <translation>Page préc.</translation>
    </message>
    <message>
        <source>Page Down</source>
        <comment>key</comment>
        <translation>Page suiv.</translation>
    </message>
    <message>
        <source>Left</source>
        <comment>key</comment>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <comment>key</comment>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Up</source>
        <comment>key</comment>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <comment>key</comment>
        <translation>Bas</translation>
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
        <translation>Maj</translation>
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
        <translation>Ajoutez Ctrl, Alt ou Super</translation>
    </message>
    <message>
        <source>Shortcut unavailable</source>
        <extracomment>Shown in the shortcut field (about 140 pixels wide) when the combination is taken</extracomment>
        <translation>Combinaison indisponible</translation>
    </message>
    <message>
        <source>Type a shortcut…</source>
        <extracomment>Shown in the shortcut field (about 140 pixels wide) while it records</extracomment>
        <translation>Tapez un raccourci…</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>The file</source>
        <translation>Le fichier</translation>
    </message>
    <message>
        <source>The picture</source>
        <translation>L&apos;image</translation>
    </message>
    <message>
        <source>The file path</source>
        <translation>Le chemin du fichier</translation>
    </message>
    <message>
        <source>Pastes the file, like a drag and drop.
The JPEG arrives intact.</source>
        <extracomment>Explains the first choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>Colle le fichier, comme un glisser-déposer.
Le JPEG arrive intact.</translation>
    </message>
    <message>
        <source>⚠️ Offers the JPEG (image/jpeg) and a PNG made
on request (image/png): the program you paste
into takes whichever it reads, often the PNG,
much heavier. Prefer “The file”.</source>
        <extracomment>Explains the second choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>⚠️ Offre le JPEG (image/jpeg) et un PNG fait
à la demande (image/png) : le programme
prend celui qu&apos;il lit, souvent le PNG, bien
plus lourd. Préférer « Le fichier ».</translation>
    </message>
    <message>
        <source>Pastes the path as text. Very reliable, but
the file must be read on arrival.</source>
        <extracomment>Explains the third choice of &quot;What is pasted&quot;; a menu entry, one short line each.</extracomment>
        <translation>Colle le chemin en texte. Increvable, mais
demande une lecture du fichier à l&apos;arrivée.</translation>
    </message>
    <message>
        <source>The file (JPEG intact)</source>
        <translation>Le fichier (JPEG intact)</translation>
    </message>
    <message>
        <source>Light (85%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Légère (85 %)</translation>
    </message>
    <message>
        <source>Balanced (72%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Équilibrée (72 %)</translation>
    </message>
    <message>
        <source>Strong (55%)</source>
        <extracomment>JPEG compression level (the JPEG quality in parentheses)</extracomment>
        <translation>Forte (55 %)</translation>
    </message>
    <message>
        <source>Wait for a click (%1 s)</source>
        <extracomment>%1 is a number of seconds</extracomment>
        <translation>Attendre un clic (%1 s)</translation>
    </message>
    <message>
        <source>Paste right away</source>
        <translation>Coller tout de suite</translation>
    </message>
    <message>
        <source>Paste nothing</source>
        <translation>Ne rien coller</translation>
    </message>
    <message>
        <source>This desktop does not let Orvel type the paste: Ctrl+V pastes the capture.</source>
        <translation>Ce bureau ne laisse pas Orvel taper le collage : Ctrl+V colle la capture.</translation>
    </message>
    <message>
        <source>This desktop does not tell when you move to another program: Ctrl+V pastes the capture.</source>
        <translation>Ce bureau ne dit pas quand vous changez de programme : Ctrl+V colle la capture.</translation>
    </message>
    <message>
        <source>Here the click waited for is a switch to another window; Ctrl+V pastes too.</source>
        <translation>Ici, le clic attendu est le passage à une autre fenêtre ; Ctrl+V colle aussi.</translation>
    </message>
    <message>
        <source>Delay: %1 s</source>
        <extracomment>How long Orvel waits for the click; %1 is a number of seconds</extracomment>
        <translation>Délai : %1 s</translation>
    </message>
    <message>
        <source>Last: %1 (resized)</source>
        <extracomment>The last capture; %1 is its size, such as &quot;1800×1125 · 244 KB&quot;</extracomment>
        <translation>Dernière : %1 (réduite)</translation>
    </message>
    <message>
        <source>Last: %1</source>
        <translation>Dernière : %1</translation>
    </message>
    <message>
        <source>%1 — inactive</source>
        <extracomment>%1 is a shortcut, such as Ctrl+Alt+Super+4, that another program holds</extracomment>
        <translation>%1 — inactif</translation>
    </message>
    <message>
        <source>Copy again to the clipboard</source>
        <translation>Recopier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>What is pasted: %1</source>
        <extracomment>%1 is the chosen mode: &quot;The file&quot;, &quot;The picture&quot; or &quot;The file path&quot;</extracomment>
        <translation>Ce qui est collé : %1</translation>
    </message>
    <message>
        <source>Longest side: %1 px</source>
        <extracomment>The longest side of the stored picture; %1 is a number of pixels</extracomment>
        <translation>Côté max : %1 px</translation>
    </message>
    <message>
        <source>JPEG compression</source>
        <translation>Compression JPEG</translation>
    </message>
    <message>
        <source>After the capture</source>
        <translation>Après la capture</translation>
    </message>
    <message>
        <source>Shutter sound</source>
        <translation>Son de l&apos;obturateur</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <extracomment>A check box: start Orvel when the user logs in</extracomment>
        <translation>Lancer au démarrage</translation>
    </message>
    <message>
        <source>Open the captures folder</source>
        <translation>Ouvrir le dossier des captures</translation>
    </message>
    <message>
        <source>no shortcut: %1 did not answer</source>
        <extracomment>In a capture&apos;s menu entry; %1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;</extracomment>
        <translation>aucun raccourci : %1 n’a pas répondu</translation>
    </message>
    <message>
        <source>no shortcut: bind one in the desktop&apos;s keyboard settings</source>
        <extracomment>In a capture&apos;s menu entry, where the desktop lets no program set its own shortcuts</extracomment>
        <translation>aucun raccourci : associez-en un dans les réglages du clavier du bureau</translation>
    </message>
    <message>
        <source>no key bound %1</source>
        <extracomment>In a capture&apos;s menu entry; %1 is where, such as &quot;in sway&apos;s config&quot;</extracomment>
        <translation>aucune touche définie %1</translation>
    </message>
    <message>
        <source>%1 — bound %2</source>
        <extracomment>In a capture&apos;s menu entry; %1 is a shortcut, such as Ctrl+Alt+Super+4, %2 where it is bound, such as &quot;in sway&apos;s config&quot;</extracomment>
        <translation>%1 — défini %2</translation>
    </message>
</context>
<context>
    <name>SwayConfigKeys</name>
    <message>
        <source>in sway&apos;s config</source>
        <extracomment>Where a sway user binds keys; follows &quot;bound&quot;, as in &quot;Ctrl+Alt+Super+4 — bound in sway&apos;s config&quot;</extracomment>
        <translation>dans la configuration de sway</translation>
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
        <translation>orvel : pas de zone de notification sur ce bureau, et il ne laisse pas les programmes choisir leurs raccourcis.
Dans ses réglages du clavier, associez vos touches à `orvel capture-interactive` et `orvel capture-screen` ;
lancez %1 pour ouvrir les réglages.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop. The shortcuts %1 and %2 still work;
run %3 to open the settings.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel : pas de zone de notification sur ce bureau. Les raccourcis %1 et %2 fonctionnent ;
lancez %3 pour ouvrir les réglages.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop, and the shortcuts %1 and %2 are taken by another program;
run %3 to choose others.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel : pas de zone de notification sur ce bureau, et les raccourcis %1 et %2 sont pris par un autre programme ;
lancez %3 pour en choisir d&apos;autres.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop. The shortcut %1 still works; %2 is taken by another program.
Run %3 to choose another one.
</source>
        <extracomment>Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`</extracomment>
        <translation>orvel : pas de zone de notification sur ce bureau. Le raccourci %1 fonctionne ; %2 est pris par un autre programme.
Lancez %3 pour en choisir un autre.
</translation>
    </message>
    <message>
        <source>orvel: no system tray on this desktop, and %1 did not answer, so Orvel has no shortcuts.
`orvel capture-interactive` and `orvel capture-screen` still work: bind your keys to them in the desktop&apos;s keyboard settings;
run %2 to open the settings.
</source>
        <extracomment>Printed in a terminal; keep the commands between backquotes as they are. %1 names a service, such as &quot;the desktop portal (xdg-desktop-portal)&quot;, %2 is `orvel settings`</extracomment>
        <translation>orvel : pas de zone de notification sur ce bureau, et %1 n’a pas répondu, Orvel n’a donc pas de raccourcis.
`orvel capture-interactive` et `orvel capture-screen` fonctionnent toujours : associez-leur vos touches dans les réglages du clavier du bureau ;
lancez %2 pour ouvrir les réglages.
</translation>
    </message>
</context>
<context>
    <name>XdgAutostartItem</name>
    <message>
        <source>Orvel cannot be launched at login from this location: %1</source>
        <extracomment>%1 is the program&apos;s path</extracomment>
        <translation>Orvel ne peut pas être lancé au démarrage depuis cet emplacement : %1</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Le dossier %1 n&apos;a pas pu être créé.</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <extracomment>%1 is a file, %2 the system&apos;s reason</extracomment>
        <translation>Le fichier %1 n&apos;a pas pu être écrit : %2</translation>
    </message>
    <message>
        <source>The file %1 could not be removed: %2</source>
        <extracomment>%1 is a file, %2 the system&apos;s reason</extracomment>
        <translation>Le fichier %1 n&apos;a pas pu être supprimé : %2</translation>
    </message>
</context>
</TS>
