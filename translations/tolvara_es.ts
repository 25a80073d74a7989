<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>¿Seguro que quieres cerrar sesión?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Actualizar servidores</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>¿Seguro que quieres continuar?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>No se pudo contactar con el servidor. Comprueba tu conexión a Internet y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>No se pudo leer la respuesta del servidor. Vuelve a intentarlo más tarde.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>Algo salió mal. Vuelve a intentarlo más tarde</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>No hay nombre de programa o de entrada para escribir en %1.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>El Registro rechazó el valor %1.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>El Registro no permitió activar %1.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>El Registro no permitió eliminar el valor HKEY_CURRENT_USER\%1\%2.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>No hay nombre de programa o de archivo para escribir %1.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>No se puede crear la carpeta %1.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>No se puede eliminar %1: %2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Registro de conexión</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>Tiempo conectado</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>Última ubicación</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>Ubicación inteligente</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconectando...</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>Haz clic para desconectar</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>Haz clic para conectar</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>Sin ubicación</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>Ya se está conectando a la VPN.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Actualizar servidores</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Registro de conexión</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>Actualizar servicios VPN</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
</context>
<context>
    <name>LocationsScreen</name>
    <message>
        <source>No Servers Found</source>
        <translation>No se encontraron servidores</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>Lista de servidores</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>Buscar servidor</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>Desconectar VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n ubicación</numerusform>
            <numerusform>%n ubicaciones</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>Introduce tu correo electrónico</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Introduce tu contraseña</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Mostrar contraseña</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>o continuar con</translation>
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
        <translation>¿No tienes una cuenta? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Regístrate</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>¿Olvidaste tu contraseña?</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de privacidad</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Términos del servicio</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>Versión de la app %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>No se pudo abrir </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>No se pudo abrir la página</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Ocultar contraseña</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>Introduce tu nombre de usuario.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>Introduce tu contraseña.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Algo salió mal.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>Usuario o contraseña incorrectos</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>Aviso</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>¿Seguro que quieres cortar la conexión actual?</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>¿Seguro que quieres cortar la conexión actual?</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>Desconectado de la VPN.</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>Lista de servidores</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>Desconectar VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>ServiceRefresh</name>
    <message>
        <source>Connecting to VPN... Please wait.</source>
        <translation>Conectando a la VPN... Espera un momento.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>No se pueden guardar los archivos del túnel: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>Se alcanzó el número máximo de conexiones. Contacta con el soporte para más información.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>No se encontraron servicios</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>Contratar ahora</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>No se pudieron cargar tus servicios.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>No se pudo abrir la página</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>Vence el </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>Abrir </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>Mis servicios</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>Datos de la cuenta</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>Gestionar servicios</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>Más servicios</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>Dispositivos activos</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>Vence el</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>restantes</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>Ajustes de VPN</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>Protocolos VPN</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>Información de la app</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Términos del servicio</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de privacidad</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>Abrir Tolvara al iniciar sesión</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>Tolvara no pudo cambiar su inicio automático al iniciar sesión. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>No se pudo abrir la página</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n día</numerusform>
            <numerusform>%n días</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> días</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>Error al iniciar sesión:</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>Error al iniciar sesión. Vuelve a intentarlo.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>Cargando</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Tolvara no puede iniciarse.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>El archivo de configuración %1 no existe o está vacío (%2).</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>El archivo de configuración %1 no define %2.</translation>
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
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara: desconectado</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara: conectando...</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara: reconectando...</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara: conectado (%1)</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara: conectado a %1 (%2)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>Conectado a %1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>No se pudo conectar</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconectando...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>Conectado de nuevo</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>Conectado de nuevo a %1</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Mostrar Tolvara</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>el servicio de túnel de Tolvara no se está ejecutando. Inicia el servicio &quot;OpenVPNServiceInteractive$Tolvara&quot; en Servicios de Windows o vuelve a instalar Tolvara.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>otro programa está usando el nombre del servicio de túnel de Tolvara. Reinicia Windows.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>el servicio de túnel de Tolvara se negó a iniciarlo (consulta el registro de conexión).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>el servicio de túnel de Tolvara no respondió.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>Conectado a la VPN.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>No se pudo conectar a la VPN. Vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>Se alcanzó el número máximo de conexiones. Espera o contacta con el soporte.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>Se detuvo por un error grave. Vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>No se pudo configurar la VPN por completo (rutas o dirección). Vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconectando...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>No se pudo iniciar el proceso de OpenVPN</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>No se pudo activar la protección DNS, por lo que la VPN no se conectó. Compruebe que el servicio Motor de filtrado de base esté en ejecución y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>tu cuenta de Windows no puede iniciar túneles VPN. Pide a un administrador que la añada al grupo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>No se pudo acceder al túnel VPN de la última sesión y se ha detenido.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>No se puede usar la configuración de este servidor: solicita %1. Contacta con el soporte.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>No se puede usar la configuración de este servidor: no se puede leer la línea %1. Contacta con el soporte.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Tolvara ya se está ejecutando, pero no responde. Ciérralo en el Administrador de tareas (o finaliza el proceso) y vuelve a iniciar Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Tolvara ya se está ejecutando, pero no responde. Finaliza su proceso y vuelve a iniciar Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Tolvara no puede iniciarse: el nombre con el que encuentra su copia en ejecución lo ocupa otro programa (de otra cuenta, o un Tolvara iniciado como administrador). Cierra ese programa o reinicia Windows y vuelve a iniciar Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Tolvara no puede iniciarse: el nombre con el que encuentra su copia en ejecución lo ocupa un programa que no es tu Tolvara. Finaliza ese programa y vuelve a iniciar Tolvara.</translation>
    </message>
</context>
</TS>
