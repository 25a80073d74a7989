<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>Voulez-vous vraiment vous déconnecter&#xa0;?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Actualiser les serveurs</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>Voulez-vous vraiment continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>Impossible de joindre le serveur. Vérifiez votre connexion Internet et réessayez.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>La réponse du serveur est illisible. Veuillez réessayer plus tard.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>Une erreur s&apos;est produite. Veuillez réessayer plus tard</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>Aucun nom de programme ou d&apos;entrée à écrire dans %1.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>Le Registre a refusé la valeur %1.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>Le Registre a refusé d&apos;activer %1.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>Le Registre a refusé de supprimer la valeur HKEY_CURRENT_USER\%1\%2.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>Aucun nom de programme ou de fichier pour écrire %1.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Impossible de créer le dossier %1.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>Impossible de supprimer %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Journal de connexion</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>Durée de connexion</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>Dernier emplacement</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>Emplacement intelligent</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconnexion...</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>Cliquez pour déconnecter</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>Cliquez pour connecter</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>Aucun emplacement</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>Connexion au VPN déjà en cours.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Actualiser les serveurs</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Journal de connexion</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>Actualiser les services VPN</translation>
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
        <translation>Aucun serveur trouvé</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>Liste des serveurs</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>Rechercher un serveur</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>Déconnecter le VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n emplacement</numerusform>
            <numerusform>%n emplacements</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>Saisissez votre adresse e-mail</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Saisissez votre mot de passe</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>ou continuer avec</translation>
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
        <translation>Pas encore de compte&#xa0;? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>S&apos;inscrire</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Mot de passe oublié&#xa0;?</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Conditions d&apos;utilisation</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>Version de l&apos;application %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>Impossible d&apos;ouvrir </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Impossible d&apos;ouvrir la page</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Masquer le mot de passe</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>Veuillez saisir votre nom d&apos;utilisateur.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>Veuillez saisir votre mot de passe.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Une erreur s&apos;est produite.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>Nom d&apos;utilisateur ou mot de passe incorrect</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>Notification</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>Voulez-vous vraiment interrompre la connexion en cours&#xa0;?</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>Voulez-vous vraiment interrompre la connexion en cours&#xa0;?</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>Déconnecté du VPN.</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>Liste des serveurs</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>Déconnecter le VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>Connexion au VPN... Veuillez patienter.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>Impossible d&apos;enregistrer les fichiers du tunnel&#xa0;: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>Nombre maximal de connexions atteint. Contactez l&apos;assistance pour en savoir plus.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>Aucun service trouvé</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>Commander</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>Impossible de charger vos services.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Impossible d&apos;ouvrir la page</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>Échéance le </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>Ouvrir </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>Mes services</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>Détails du compte</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>Adresse e-mail</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>Gérer les services</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>Plus de services</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>Appareils actifs</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>Expire le</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>restants</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>Paramètres VPN</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>Protocoles VPN</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>Informations sur l&apos;application</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Conditions d&apos;utilisation</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Thème</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>Lancer Tolvara à l&apos;ouverture de session</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>Tolvara n&apos;a pas pu modifier son lancement à l&apos;ouverture de session. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Impossible d&apos;ouvrir la page</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n jour</numerusform>
            <numerusform>%n jours</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> jours</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>Échec de la connexion&#xa0;:</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>Échec de la connexion. Veuillez réessayer.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>Chargement</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Tolvara ne peut pas démarrer.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>Le fichier de configuration %1 est absent ou vide (%2).</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>Le fichier de configuration %1 ne définit pas %2.</translation>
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
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara&#xa0;: déconnecté</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara&#xa0;: connexion...</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara&#xa0;: reconnexion...</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara&#xa0;: connecté (%1)</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara&#xa0;: connecté à %1 (%2)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>Connecté à %1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Impossible de se connecter</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconnexion...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>Reconnecté</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>Reconnecté à %1</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Afficher Tolvara</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>le service de tunnel Tolvara n&apos;est pas en cours d&apos;exécution. Démarrez le service «&#xa0;OpenVPNServiceInteractive$Tolvara&#xa0;» dans les Services de Windows, ou réinstallez Tolvara.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>un autre programme utilise le nom du service de tunnel Tolvara. Redémarrez Windows.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>le service de tunnel Tolvara a refusé de le démarrer (voir le journal de connexion).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>le service de tunnel Tolvara n&apos;a pas répondu.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>Connecté au VPN.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>Échec de la connexion au VPN. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>Nombre maximal de connexions atteint. Patientez ou contactez l&apos;assistance.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>Arrêt en raison d&apos;une erreur fatale. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>Le VPN n&apos;a pas pu être entièrement configuré (routes ou adresse). Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconnexion...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>Impossible de démarrer le processus OpenVPN</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>La protection DNS n&apos;a pas pu être activée, le VPN n&apos;a donc pas été connecté. Vérifiez que le service Moteur de filtrage de base est en cours d&apos;exécution, puis réessayez.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>votre compte Windows n&apos;est pas autorisé à démarrer des tunnels VPN. Demandez à un administrateur de l&apos;ajouter au groupe «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>Le tunnel VPN de la dernière session n&apos;a pas pu être joint et a été arrêté.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>La configuration de ce serveur ne peut pas être utilisée&#xa0;: elle demande %1. Contactez l&apos;assistance.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>La configuration de ce serveur ne peut pas être utilisée&#xa0;: la ligne %1 est illisible. Contactez l&apos;assistance.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Tolvara est déjà en cours d&apos;exécution mais ne répond pas. Fermez-le dans le Gestionnaire des tâches (ou arrêtez le processus), puis relancez Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Tolvara est déjà en cours d&apos;exécution mais ne répond pas. Arrêtez son processus, puis relancez Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Tolvara ne peut pas démarrer : le nom par lequel il retrouve son instance en cours est occupé par un autre programme (d&apos;un autre compte, ou un Tolvara lancé en tant qu&apos;administrateur). Fermez ce programme ou redémarrez Windows, puis relancez Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Tolvara ne peut pas démarrer : le nom par lequel il retrouve son instance en cours est occupé par un programme qui n&apos;est pas votre Tolvara. Arrêtez ce programme, puis relancez Tolvara.</translation>
    </message>
</context>
</TS>
