<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>Esci dall&apos;account</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>Vuoi davvero uscire dall&apos;account?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Aggiorna server</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>Vuoi davvero procedere?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>Impossibile raggiungere il server. Controlla la connessione e riprova.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>Il server ha inviato una risposta non leggibile. Riprova più tardi.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>Si è verificato un errore. Riprova più tardi</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>Manca il nome del programma o della voce da scrivere in %1.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>Il Registro di sistema ha rifiutato il valore %1.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>Il Registro di sistema non ha consentito di attivare %1.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>Il Registro di sistema non ha consentito di rimuovere il valore HKEY_CURRENT_USER\%1\%2.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>Manca il nome del programma o del file da scrivere in %1.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Impossibile creare la cartella %1.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>Impossibile rimuovere %1: %2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Registro connessione</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>Tempo di connessione</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>Posizione recente</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>Posizione intelligente</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connessione in corso...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Riconnessione in corso...</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>Tocca per disconnetterti</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>Tocca per connetterti</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>Nessuna posizione</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>Connessione alla VPN già in corso.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Aggiorna server</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Registro connessione</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Esci dall&apos;account</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>Aggiorna servizi VPN</translation>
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
        <translation>Nessun server trovato</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>Elenco server</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>Cerca server</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnetti</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connetti</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>Disconnetti VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n posizione</numerusform>
            <numerusform>%n posizioni</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>Inserisci la tua email</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Inserisci la password</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Mostra password</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Accedi</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>oppure accedi con</translation>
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
        <translation>Non hai un account? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registrati</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Password dimenticata</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Informativa sulla privacy</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Termini di servizio</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>Versione app %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>Impossibile aprire </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Impossibile aprire</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Nascondi password</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>Inserisci il nome utente.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>Inserisci la password.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Si è verificato un errore.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>Nome utente o password non corretti</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>Avviso</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>Vuoi davvero chiudere la connessione attuale?</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>Vuoi davvero chiudere la connessione attuale?</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>Disconnesso dalla VPN.</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>Elenco server</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnetti</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connetti</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>Disconnetti VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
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
        <translation>Connessione alla VPN in corso... Attendi.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>Impossibile salvare i file del tunnel: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>Numero massimo di connessioni raggiunto. Contatta l&apos;assistenza per maggiori informazioni.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>Nessun servizio trovato</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>Clicca per ordinare</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>Impossibile caricare i tuoi servizi.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Impossibile aprire</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>Scadenza: </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>Apri </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>I miei servizi</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>Dettagli account</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>Gestisci servizi</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>Altri servizi</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>Dispositivi attivi</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>Scadenza</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>rimanenti</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>Impostazioni VPN</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>Protocolli VPN</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatico</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>Informazioni app</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Termini di servizio</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Informativa sulla privacy</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>Avvia Tolvara all&apos;accesso al computer</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>Tolvara non è riuscito a modificare l&apos;avvio automatico all&apos;accesso al computer. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Impossibile aprire</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n giorno</numerusform>
            <numerusform>%n giorni</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> giorni</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>Accesso non riuscito:</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>Accesso non riuscito. Riprova.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>Caricamento</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Impossibile avviare Tolvara.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>Il file di configurazione %1 manca o è vuoto (%2).</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>Il file di configurazione %1 non definisce %2.</translation>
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
        <translation>Connetti</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara: disconnesso</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara: connessione in corso...</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnetti</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara: riconnessione in corso...</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara: connesso (%1)</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara: connesso a %1 (%2)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connesso</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>Connesso a %1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnesso</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Impossibile connettersi</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Riconnessione in corso...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>Di nuovo connesso</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>Di nuovo connesso a %1</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Mostra Tolvara</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>il servizio tunnel di Tolvara non è in esecuzione. Avvia il servizio &quot;OpenVPNServiceInteractive$Tolvara&quot; in Servizi di Windows oppure reinstalla Tolvara.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>un altro programma occupa il nome del servizio tunnel di Tolvara. Riavvia Windows.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>il servizio tunnel di Tolvara si è rifiutato di avviarlo (vedi il registro connessione).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>il servizio tunnel di Tolvara non ha risposto.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>Connesso alla VPN.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>Connessione alla VPN non riuscita. Riprova.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>Numero massimo di connessioni raggiunto. Attendi o contatta l&apos;assistenza.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>Connessione terminata per un errore irreversibile. Riprova.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>Impossibile configurare completamente la VPN (route o indirizzo). Riprova.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Riconnessione in corso...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>Impossibile avviare il processo OpenVPN</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>Impossibile attivare la protezione DNS, quindi la VPN non è stata connessa. Verificare che il servizio Base Filtering Engine sia in esecuzione, quindi riprovare.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>il tuo account Windows non può avviare tunnel VPN. Chiedi a un amministratore di aggiungerlo al gruppo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>Il tunnel VPN dell&apos;ultima sessione non era raggiungibile ed è stato interrotto.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>Impossibile usare la configurazione di questo server: richiede %1. Contatta l&apos;assistenza.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>Impossibile usare la configurazione di questo server: la riga %1 non può essere letta. Contatta l&apos;assistenza.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Tolvara è già in esecuzione ma non risponde. Chiudilo da Gestione attività (o termina il processo), quindi avvia di nuovo Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Tolvara è già in esecuzione ma non risponde. Termina il processo, quindi avvia di nuovo Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Tolvara non può avviarsi: il nome con cui trova la sua copia in esecuzione è occupato da un altro programma (di un altro account, o un Tolvara avviato come amministratore). Chiudi quel programma o riavvia Windows, quindi avvia di nuovo Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Tolvara non può avviarsi: il nome con cui trova la sua copia in esecuzione è occupato da un programma che non è il tuo Tolvara. Termina quel programma, quindi avvia di nuovo Tolvara.</translation>
    </message>
</context>
</TS>
