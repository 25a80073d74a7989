<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>Uitloggen</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>Weet u zeker dat u wilt uitloggen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Servers vernieuwen</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>Weet u zeker dat u wilt doorgaan?</translation>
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
        <translation>Kan de server niet bereiken. Controleer uw verbinding en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>De server stuurde een antwoord dat niet kon worden gelezen. Probeer het later opnieuw.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>Er is iets misgegaan. Probeer het later opnieuw</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>Er is geen programma- of itemnaam om naar %1 te schrijven.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>Het register heeft de waarde %1 geweigerd.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>Het register weigerde %1 in te schakelen.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>Het register weigerde de waarde HKEY_CURRENT_USER\%1\%2 te verwijderen.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>Er is geen programma- of bestandsnaam om naar %1 te schrijven.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>De map %1 kan niet worden gemaakt.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kan niet worden geschreven: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>%1 kan niet worden verwijderd: %2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Verbindingslogboek</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>Verbindingsduur</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>Recente locatie</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>Slimme locatie</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbinden...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Opnieuw verbinden...</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>Tik om de verbinding te verbreken</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>Tik om te verbinden</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>Geen locatie</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>Er wordt al verbinding gemaakt met VPN.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>Terug</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Servers vernieuwen</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Verbindingslogboek</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Uitloggen</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>VPN-diensten vernieuwen</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>LocationsScreen</name>
    <message>
        <source>No Servers Found</source>
        <translation>Geen servers gevonden</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>Serverlijst</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>Server zoeken</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbreken</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>VPN-verbinding verbreken</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n locatie</numerusform>
            <numerusform>%n locaties</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>Voer uw e-mailadres in</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Voer uw wachtwoord in</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Wachtwoord tonen</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Inloggen</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>of log in met</translation>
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
        <translation>Nog geen account? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registreren</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Wachtwoord vergeten</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Privacybeleid</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Servicevoorwaarden</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>App-versie %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>Openen mislukt: </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Openen mislukt</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Wachtwoord verbergen</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>Voer uw gebruikersnaam in.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>Voer uw wachtwoord in.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Er is iets misgegaan.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>Gebruikersnaam of wachtwoord is onjuist</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>Melding</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>Weet u zeker dat u de huidige verbinding wilt verbreken?</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>Weet u zeker dat u de huidige verbinding wilt verbreken?</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>Verbinding met VPN verbroken.</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>Serverlijst</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbreken</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>VPN-verbinding verbreken</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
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
        <translation>Verbinden met VPN... Even geduld.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>Kan de tunnelbestanden niet opslaan: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>Maximaal aantal verbindingen bereikt. Neem contact op met de klantenservice voor meer informatie.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>Geen diensten gevonden</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>Klik om te bestellen</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>Kan uw diensten niet laden.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Openen mislukt</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>Vervaldatum: </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>Open </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>Mijn diensten</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>Accountgegevens</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>E-mailadres</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>Diensten beheren</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>Meer diensten</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>Actieve apparaten</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>Verloopt op</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>resterend</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>VPN-instellingen</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>VPN-protocollen</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>App-informatie</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Servicevoorwaarden</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Privacybeleid</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Thema</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>Tolvara starten bij aanmelden op de computer</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versie</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>Tolvara kan niet wijzigen of het wordt gestart bij aanmelden op de computer. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Openen mislukt</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Systeem</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n dag</numerusform>
            <numerusform>%n dagen</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> dagen</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>Inloggen mislukt:</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>Inloggen mislukt. Probeer het opnieuw.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>Laden</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Tolvara kan niet starten.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>Het configuratiebestand %1 ontbreekt of is leeg (%2).</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>Het configuratiebestand %1 definieert %2 niet.</translation>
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
        <translation>Tolvara: niet verbonden</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara: verbinden...</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbinding verbreken</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara: opnieuw verbinden...</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara: verbonden (%1)</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara: verbonden met %1 (%2)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbonden</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>Verbonden met %1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Verbinding verbroken</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Kan geen verbinding maken</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Opnieuw verbinden...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>Opnieuw verbonden</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>Opnieuw verbonden met %1</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Tolvara weergeven</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Afsluiten</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>de Tolvara-tunnelservice is niet actief. Start de service &quot;OpenVPNServiceInteractive$Tolvara&quot; via Services van Windows of installeer Tolvara opnieuw.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>een ander programma gebruikt de naam van de Tolvara-tunnelservice. Start Windows opnieuw op.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>de Tolvara-tunnelservice weigerde het te starten (zie het verbindingslogboek).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>de Tolvara-tunnelservice reageerde niet.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>Verbonden met VPN.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>Verbinding met VPN mislukt. Probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>Maximaal aantal verbindingen bereikt. Wacht even of neem contact op met de klantenservice.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>Verbinding beëindigd door een fatale fout. Probeer het opnieuw.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>De VPN kon niet volledig worden ingesteld (routes of adres). Probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Opnieuw verbinden...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>Kan OpenVPN-proces niet starten</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>De DNS-beveiliging kon niet worden ingeschakeld, dus de VPN is niet verbonden. Controleer of de service Base Filtering Engine actief is en probeer het daarna opnieuw.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>uw Windows-account mag geen VPN-tunnels starten. Vraag een beheerder het toe te voegen aan de groep &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>De VPN-tunnel van de vorige sessie was niet bereikbaar en is gestopt.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>De configuratie van deze server kan niet worden gebruikt: deze vraagt om %1. Neem contact op met de klantenservice.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>De configuratie van deze server kan niet worden gebruikt: regel %1 kan niet worden gelezen. Neem contact op met de klantenservice.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Tolvara wordt al uitgevoerd, maar reageert niet. Sluit het af via Taakbeheer (of beëindig het proces) en start Tolvara daarna opnieuw.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Tolvara wordt al uitgevoerd, maar reageert niet. Beëindig het proces en start Tolvara daarna opnieuw.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Tolvara kan niet starten: de naam waarmee het zijn actieve exemplaar vindt, is bezet door een ander programma (van een ander account, of een Tolvara die als administrator is gestart). Sluit dat programma of start Windows opnieuw op, en start Tolvara daarna opnieuw.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Tolvara kan niet starten: de naam waarmee het zijn actieve exemplaar vindt, is bezet door een programma dat niet uw Tolvara is. Beëindig dat programma en start Tolvara daarna opnieuw.</translation>
    </message>
</context>
</TS>
