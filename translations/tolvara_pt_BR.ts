<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>Sair da conta</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>Tem certeza de que deseja sair da conta?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Atualizar servidores</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>Tem certeza de que deseja continuar?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>Não foi possível acessar o servidor. Verifique sua conexão e tente novamente.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>O servidor enviou uma resposta que não pôde ser lida. Tente novamente mais tarde.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>Algo deu errado. Tente novamente mais tarde</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>Não há nome de programa ou de entrada para gravar em %1.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>O Registro recusou o valor %1.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>O Registro não permitiu ativar %1.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>O Registro não permitiu remover o valor HKEY_CURRENT_USER\%1\%2.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>Não há nome de programa ou de arquivo para gravar em %1.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Não é possível criar a pasta %1.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>Não é possível gravar %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>Não é possível remover %1: %2</translation>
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
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Registro de conexão</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>Tempo conectado</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>Local recente</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>Local inteligente</translation>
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
        <translation>Toque para desconectar</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>Toque para conectar</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>Nenhum local</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>A conexão com a VPN já está em andamento.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Atualizar servidores</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Registro de conexão</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Sair da conta</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>Atualizar serviços VPN</translation>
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
        <translation>Nenhum servidor encontrado</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>Lista de servidores</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>Pesquisar servidor</translation>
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
        <translation>OK</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n local</numerusform>
            <numerusform>%n locais</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>Digite seu e-mail</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Digite sua senha</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Mostrar senha</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>ou entre com</translation>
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
        <translation>Não tem uma conta? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Cadastre-se</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Esqueci a senha</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de Privacidade</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Termos de Serviço</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>Versão do app %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>Não foi possível abrir </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Não foi possível abrir</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Ocultar senha</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>Digite o nome de usuário.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>Digite a senha.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Algo deu errado.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>Nome de usuário ou senha incorretos</translation>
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
        <translation>Tem certeza de que deseja encerrar a conexão atual?</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>Tem certeza de que deseja encerrar a conexão atual?</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>Desconectado da VPN.</translation>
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
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ServiceRefresh</name>
    <message>
        <source>Connecting to VPN... Please wait.</source>
        <translation>Conectando à VPN... Aguarde.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>Não é possível salvar os arquivos do túnel: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>Limite de conexões atingido. Entre em contato com o suporte para mais informações.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>Nenhum serviço encontrado</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>Clique para contratar</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>Não foi possível carregar seus serviços.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Não foi possível abrir</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>Vencimento: </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>Abrir </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>Meus serviços</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>Detalhes da conta</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>Gerenciar serviços</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>Mais serviços</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>Dispositivos ativos</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>Expira em</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>restantes</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>Configurações de VPN</translation>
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
        <translation>Informações do app</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Termos de Serviço</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de Privacidade</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>Iniciar o Tolvara ao entrar no computador</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>Não foi possível alterar a inicialização do Tolvara ao entrar no computador. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Não foi possível abrir</translation>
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
            <numerusform>%n dia</numerusform>
            <numerusform>%n dias</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> dias</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>Falha ao entrar:</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>Falha ao entrar. Tente novamente.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>Carregando</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Não é possível iniciar o Tolvara.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>O arquivo de configuração %1 está ausente ou vazio (%2).</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>O arquivo de configuração %1 não define %2.</translation>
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
        <translation>Não foi possível conectar</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconectando...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>Reconectado</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>Reconectado a %1</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Mostrar o Tolvara</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>o serviço de túnel do Tolvara não está em execução. Inicie o serviço &quot;OpenVPNServiceInteractive$Tolvara&quot; em Serviços do Windows ou reinstale o Tolvara.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>outro programa está usando o nome do serviço de túnel do Tolvara. Reinicie o Windows.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>o serviço de túnel do Tolvara se recusou a iniciá-lo (consulte o registro de conexão).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>o serviço de túnel do Tolvara não respondeu.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>Conectado à VPN.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>Falha ao conectar à VPN. Tente novamente.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>Limite de conexões atingido. Aguarde ou entre em contato com o suporte.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>Conexão encerrada devido a um erro fatal. Tente novamente.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>Não foi possível configurar a VPN por completo (rotas ou endereço). Tente novamente.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Reconectando...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>Falha ao iniciar o processo do OpenVPN</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>Não foi possível ativar a proteção de DNS, por isso a VPN não foi conectada. Verifique se o serviço Mecanismo de Filtragem Base está em execução e tente novamente.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>sua conta do Windows não pode iniciar túneis VPN. Peça a um administrador que a adicione ao grupo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>Não foi possível acessar o túnel VPN da última sessão, e ele foi encerrado.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>A configuração deste servidor não pode ser usada: ela pede %1. Entre em contato com o suporte.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>A configuração deste servidor não pode ser usada: a linha %1 não pode ser lida. Entre em contato com o suporte.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>O Tolvara já está em execução, mas não responde. Feche-o no Gerenciador de Tarefas (ou finalize o processo) e inicie o Tolvara novamente.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>O Tolvara já está em execução, mas não responde. Finalize o processo e inicie o Tolvara novamente.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>O Tolvara não pode iniciar: o nome pelo qual ele encontra sua cópia em execução está ocupado por outro programa (de outra conta, ou um Tolvara iniciado como administrador). Feche esse programa ou reinicie o Windows e inicie o Tolvara novamente.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>O Tolvara não pode iniciar: o nome pelo qual ele encontra sua cópia em execução está ocupado por um programa que não é o seu Tolvara. Finalize esse programa e inicie o Tolvara novamente.</translation>
    </message>
</context>
</TS>
