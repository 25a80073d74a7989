<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>Möchten Sie sich wirklich abmelden?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Server aktualisieren</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>Möchten Sie das wirklich tun?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>Der Server ist nicht erreichbar. Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>Die Antwort des Servers konnte nicht gelesen werden. Bitte versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>Etwas ist schiefgelaufen. Bitte versuchen Sie es später erneut</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>Kein Programm- oder Eintragsname zum Schreiben in %1 vorhanden.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>Die Registrierung hat den Wert %1 abgelehnt.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>Die Registrierung hat das Aktivieren von %1 abgelehnt.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>Die Registrierung hat das Entfernen des Werts HKEY_CURRENT_USER\%1\%2 abgelehnt.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>Kein Programm- oder Dateiname zum Schreiben von %1 vorhanden.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Der Ordner %1 kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>%1 kann nicht entfernt werden: %2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Verbindungsprotokoll</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>Verbindungsdauer</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>Letzter Standort</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>Intelligenter Standort</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Verbindung wird wiederhergestellt...</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>Zum Trennen klicken</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>Zum Verbinden klicken</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>Kein Standort</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>Die VPN-Verbindung wird bereits hergestellt.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Server aktualisieren</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Verbindungsprotokoll</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>VPN-Dienste aktualisieren</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
</context>
<context>
    <name>LocationsScreen</name>
    <message>
        <source>No Servers Found</source>
        <translation>Keine Server gefunden</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>Serverliste</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>Server suchen</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>VPN trennen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n Standort</numerusform>
            <numerusform>%n Standorte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>E-Mail-Adresse eingeben</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>oder weiter mit</translation>
    </message>
    <message>
        <source>Google</source>
        <translation>Google</translation>
    </message>
    <message>
        <source>Apple</source>
        <translation>Apple</translation>
    </message>
    <message>
        <source>Don&apos;t have an account? </source>
        <translation>Noch kein Konto? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>App-Version %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>Fehler beim Öffnen von </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Seite konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Passwort ausblenden</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>Bitte geben Sie Ihren Benutzernamen ein.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>Bitte geben Sie Ihr Passwort ein.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Etwas ist schiefgelaufen.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>Benutzername oder Passwort ist falsch</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>Möchten Sie die aktuelle Verbindung wirklich trennen?</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>Möchten Sie die aktuelle Verbindung wirklich trennen?</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>Die VPN-Verbindung wurde getrennt.</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>Serverliste</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>VPN trennen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ServiceRefresh</name>
    <message>
        <source>Connecting to VPN... Please wait.</source>
        <translation>VPN-Verbindung wird hergestellt... Bitte warten.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>Die Tunneldateien können nicht gespeichert werden: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>Maximale Anzahl an Verbindungen erreicht. Weitere Informationen erhalten Sie vom Support.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>Keine Dienste gefunden</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>Jetzt bestellen</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>Ihre Dienste konnten nicht geladen werden.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Seite konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>Fällig am </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>Öffnen: </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>Meine Dienste</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>Kontodetails</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>Dienste verwalten</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>Weitere Dienste</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>Aktive Geräte</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>Läuft ab am</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>verbleibend</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>VPN-Einstellungen</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>VPN-Protokolle</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>App-Informationen</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>Tolvara bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>Tolvara konnte den automatischen Start bei der Anmeldung nicht ändern. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Seite konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> Tage</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>Anmeldung fehlgeschlagen:</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>Anmeldung fehlgeschlagen. Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Tolvara kann nicht gestartet werden.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>Die Konfigurationsdatei %1 fehlt oder ist leer (%2).</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>Die Konfigurationsdatei %1 legt %2 nicht fest.</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Tolvara</source>
        <translation>Tolvara</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara: Getrennt</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara: Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara: Verbindung wird wiederhergestellt...</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara: Verbunden (%1)</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara: Verbunden mit %1 (%2)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>Verbunden mit %1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Verbindung wird wiederhergestellt...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>Wieder verbunden</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>Wieder verbunden mit %1</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Tolvara anzeigen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>Der Tolvara-Tunneldienst läuft nicht. Starten Sie den Dienst „OpenVPNServiceInteractive$Tolvara“ in den Windows-Diensten oder installieren Sie Tolvara erneut.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>Ein anderes Programm belegt den Namen des Tolvara-Tunneldienstes. Starten Sie Windows neu.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>Der Tolvara-Tunneldienst hat den Start abgelehnt (siehe Verbindungsprotokoll).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>Der Tolvara-Tunneldienst hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>Mit dem VPN verbunden.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>Verbindung zum VPN fehlgeschlagen. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>Maximale Anzahl an Verbindungen erreicht. Warten Sie oder wenden Sie sich an den Support.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>Abbruch wegen eines schwerwiegenden Fehlers. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>Das VPN konnte nicht vollständig eingerichtet werden (Routen oder Adresse). Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Verbindung wird wiederhergestellt...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>OpenVPN-Prozess konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>Der DNS-Schutz konnte nicht eingeschaltet werden, daher wurde das VPN nicht verbunden. Prüfen Sie, ob der Dienst „Basisfiltermodul“ läuft, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>Ihr Windows-Konto darf keine VPN-Tunnel starten. Bitten Sie einen Administrator, es der Gruppe „%1“ hinzuzufügen.</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>Der VPN-Tunnel der letzten Sitzung war nicht erreichbar und wurde beendet.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>Die Konfiguration dieses Servers kann nicht verwendet werden: Sie verlangt %1. Wenden Sie sich an den Support.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>Die Konfiguration dieses Servers kann nicht verwendet werden: Zeile %1 kann nicht gelesen werden. Wenden Sie sich an den Support.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Tolvara wird bereits ausgeführt, reagiert aber nicht. Schließen Sie es im Task-Manager (oder beenden Sie den Prozess) und starten Sie Tolvara dann erneut.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Tolvara wird bereits ausgeführt, reagiert aber nicht. Beenden Sie den Prozess und starten Sie Tolvara dann erneut.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Tolvara kann nicht starten: Der Name, über den es seine laufende Instanz findet, ist von einem anderen Programm belegt (eines anderen Kontos oder einem als Administrator gestarteten Tolvara). Schließen Sie dieses Programm oder starten Sie Windows neu, und starten Sie Tolvara dann erneut.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Tolvara kann nicht starten: Der Name, über den es seine laufende Instanz findet, ist von einem Programm belegt, das nicht Ihr Tolvara ist. Beenden Sie dieses Programm und starten Sie Tolvara dann erneut.</translation>
    </message>
</context>
</TS>
