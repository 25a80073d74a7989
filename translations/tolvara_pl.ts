<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>Wyloguj</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>Czy na pewno się wylogować?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Odśwież serwery</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>Czy na pewno kontynuować?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Tak</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>Nie można połączyć się z serwerem. Sprawdź połączenie z internetem i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>Serwer zwrócił nieczytelną odpowiedź. Spróbuj ponownie później.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>Coś poszło nie tak. Spróbuj ponownie później.</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>Brak programu lub nazwy wpisu do zapisania w %1.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>Rejestr odrzucił wartość %1.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>Rejestr nie pozwolił włączyć %1.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>Rejestr nie pozwolił usunąć wartości HKEY_CURRENT_USER\%1\%2.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>Brak programu lub nazwy pliku do zapisania w %1.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Nie można utworzyć folderu %1.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>Nie można zapisać %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>Nie można usunąć %1: %2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>Kopiuj</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Dziennik połączenia</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>Czas połączenia</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>Ostatnia lokalizacja</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>Inteligentna lokalizacja</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Łączenie...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Ponowne łączenie...</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>Kliknij, aby rozłączyć</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>Kliknij, aby połączyć</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>Brak lokalizacji</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>Trwa już łączenie z VPN.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>Wstecz</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Odśwież serwery</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Dziennik połączenia</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Wyloguj</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>Odśwież usługi VPN</translation>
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
        <translation>Nie znaleziono serwerów</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>Lista serwerów</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>Szukaj serwera</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Rozłącz</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Połącz</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>Rozłącz VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n lokalizacja</numerusform>
            <numerusform>%n lokalizacje</numerusform>
            <numerusform>%n lokalizacji</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>Wpisz adres e-mail</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Wpisz hasło</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Pokaż hasło</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Zaloguj</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>lub zaloguj się przez</translation>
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
        <translation>Brak konta? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Zarejestruj się</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Zapomniane hasło</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Polityka prywatności</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Regulamin</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>Wersja aplikacji %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>Nie udało się otworzyć </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Nie udało się otworzyć strony</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Ukryj hasło</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>Wpisz adres e-mail.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>Wpisz hasło.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Coś poszło nie tak.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>Nieprawidłowy adres e-mail lub hasło</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>Powiadomienie</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>Czy na pewno przerwać bieżące połączenie?</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>Czy na pewno przerwać bieżące połączenie?</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>Rozłączono z VPN.</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>Lista serwerów</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Rozłącz</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Połącz</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>Rozłącz VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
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
        <translation>Łączenie z VPN... Proszę czekać.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>Nie można zapisać plików tunelu: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>Osiągnięto limit połączeń. Więcej informacji udzieli pomoc techniczna.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>Nie znaleziono usług</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>Zamów usługę</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>Nie udało się wczytać usług.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Nie udało się otworzyć strony</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>Termin płatności: </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>Otwórz </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>Moje usługi</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>Dane konta</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>Adres e-mail</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>Zarządzaj usługami</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>Więcej usług</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>Aktywne urządzenia</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>Wygasa</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>pozostało</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>Ustawienia VPN</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>Protokół VPN</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatyczny</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>Informacje o aplikacji</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Regulamin</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Polityka prywatności</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Motyw</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>Uruchamiaj Tolvara po zalogowaniu</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Wersja</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>Nie udało się zmienić ustawienia uruchamiania Tolvara po zalogowaniu. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Nie udało się otworzyć strony</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Język</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Systemowy</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n dzień</numerusform>
            <numerusform>%n dni</numerusform>
            <numerusform>%n dni</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> dni</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>Logowanie nie powiodło się:</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>Logowanie nie powiodło się. Spróbuj ponownie.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>Wczytywanie</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Nie można uruchomić aplikacji Tolvara.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>Brak pliku konfiguracyjnego %1 lub plik jest pusty (%2).</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>W pliku konfiguracyjnym %1 brakuje ustawienia %2.</translation>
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
        <translation>Połącz</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara: rozłączono</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara: łączenie...</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Rozłącz</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara: ponowne łączenie...</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara: połączono (%1)</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara: połączono z %1 (%2)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Połączono</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>Połączono z %1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Rozłączono</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Nie udało się połączyć</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Ponowne łączenie...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>Ponownie połączono</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>Ponownie połączono z %1</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Pokaż Tolvara</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Zakończ</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>usługa tunelu Tolvara nie działa. Uruchom usługę „OpenVPNServiceInteractive$Tolvara” w przystawce Usługi systemu Windows lub zainstaluj Tolvara ponownie.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>inny program zajmuje nazwę usługi tunelu Tolvara. Uruchom ponownie system Windows.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>usługa tunelu Tolvara odmówiła jego uruchomienia (zobacz dziennik połączenia).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>usługa tunelu Tolvara nie odpowiedziała.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>Połączono z VPN.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>Nie udało się połączyć z VPN. Spróbuj ponownie.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>Osiągnięto limit połączeń. Poczekaj lub skontaktuj się z pomocą techniczną.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>Zakończono z powodu błędu krytycznego. Spróbuj ponownie.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>Nie udało się w pełni skonfigurować VPN (trasy lub adres). Spróbuj ponownie.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Ponowne łączenie...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>Nie udało się uruchomić procesu OpenVPN</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>Nie udało się włączyć ochrony DNS, więc nie połączono z VPN. Sprawdź, czy usługa Aparat filtrowania podstawowego jest uruchomiona, a następnie spróbuj ponownie.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>Twoje konto Windows nie może uruchamiać tuneli VPN. Poproś administratora o dodanie go do grupy „%1”.</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>Tunel VPN z poprzedniej sesji był nieosiągalny i został zatrzymany.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>Nie można użyć konfiguracji tego serwera: wymaga ona %1. Skontaktuj się z pomocą techniczną.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>Nie można użyć konfiguracji tego serwera: nie można odczytać wiersza %1. Skontaktuj się z pomocą techniczną.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Aplikacja Tolvara jest już uruchomiona, ale nie odpowiada. Zamknij ją w Menedżerze zadań (lub zakończ jej proces), a następnie uruchom ją ponownie.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Aplikacja Tolvara jest już uruchomiona, ale nie odpowiada. Zakończ jej proces, a następnie uruchom ją ponownie.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Aplikacja Tolvara nie może się uruchomić: nazwę, po której odnajduje swoją działającą kopię, zajmuje inny program (innego konta albo Tolvara uruchomiona jako administrator). Zamknij ten program lub uruchom ponownie system Windows, a następnie uruchom Tolvarę ponownie.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Aplikacja Tolvara nie może się uruchomić: nazwę, po której odnajduje swoją działającą kopię, zajmuje program, który nie jest Twoją aplikacją Tolvara. Zakończ ten program, a następnie uruchom Tolvarę ponownie.</translation>
    </message>
</context>
</TS>
