<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>Вы действительно хотите выйти?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Обновить серверы</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>Вы действительно хотите это сделать?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>Не удалось связаться с сервером. Проверьте подключение к интернету и повторите попытку.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>Не удалось прочитать ответ сервера. Повторите попытку позже.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>Что-то пошло не так. Повторите попытку позже.</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>Не заданы программа или имя записи для %1.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>Реестр отклонил значение %1.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>Реестр не позволил включить %1.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>Реестр не позволил удалить значение HKEY_CURRENT_USER\%1\%2.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>Не заданы программа или имя файла для %1.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Не удаётся создать папку %1.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>Не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>Не удаётся удалить %1: %2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Журнал подключения</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>Время подключения</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>Последняя локация</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>Умная локация</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Переподключение...</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>Нажмите, чтобы отключиться</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>Нажмите, чтобы подключиться</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>Нет локации</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>Подключение к VPN уже выполняется.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Обновить серверы</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Журнал подключения</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>Обновить услуги VPN</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Меню</translation>
    </message>
</context>
<context>
    <name>LocationsScreen</name>
    <message>
        <source>No Servers Found</source>
        <translation>Серверы не найдены</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>Список серверов</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>Поиск сервера</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключиться</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключиться</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>Отключение VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n локация</numerusform>
            <numerusform>%n локации</numerusform>
            <numerusform>%n локаций</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>Введите адрес эл. почты</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Введите пароль</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Показать пароль</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>или войдите через</translation>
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
        <translation>Нет аккаунта? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Зарегистрироваться</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Забыли пароль?</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Условия использования</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>Версия приложения %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>Не удалось открыть </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Не удалось открыть страницу</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Скрыть пароль</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>Введите адрес эл. почты.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>Введите пароль.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Что-то пошло не так.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>Неверный адрес эл. почты или пароль</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>Уведомление</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>Вы действительно хотите разорвать текущее подключение?</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>Вы действительно хотите разорвать текущее подключение?</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>Отключено от VPN.</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>Список серверов</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключиться</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключиться</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>Отключение VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>ServiceRefresh</name>
    <message>
        <source>Connecting to VPN... Please wait.</source>
        <translation>Подключение к VPN... Пожалуйста, подождите.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>Не удаётся сохранить файлы туннеля: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>Достигнут лимит подключений. За подробностями обратитесь в службу поддержки.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>Услуги не найдены</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>Заказать</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>Не удалось загрузить ваши услуги.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Не удалось открыть страницу</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>Оплатить до </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>Открыть </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>Мои услуги</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>Данные аккаунта</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>Управление услугами</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>Другие услуги</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>Активные устройства</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>Действует до</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>осталось</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>Настройки VPN</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>Протокол VPN</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>О приложении</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Условия использования</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>Запускать Tolvara при входе в систему</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>Не удалось изменить автозапуск Tolvara при входе в систему. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Не удалось открыть страницу</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Системный</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n день</numerusform>
            <numerusform>%n дня</numerusform>
            <numerusform>%n дней</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> дн.</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>Не удалось войти:</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>Не удалось войти. Повторите попытку.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>Загрузка</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Не удаётся запустить Tolvara.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>Файл конфигурации %1 отсутствует или пуст (%2).</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>В файле конфигурации %1 не задан параметр %2.</translation>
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
        <translation>Подключиться</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara: отключено</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara: подключение...</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключиться</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara: переподключение...</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara: подключено (%1)</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara: подключено к %1 (%2)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>Подключено к %1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Не удалось подключиться</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Переподключение...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>Подключение восстановлено</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>Подключение к %1 восстановлено</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Показать Tolvara</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>служба туннеля Tolvara не запущена. Запустите службу «OpenVPNServiceInteractive$Tolvara» в оснастке «Службы» Windows или переустановите Tolvara.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>имя службы туннеля Tolvara занято другой программой. Перезагрузите Windows.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>служба туннеля Tolvara отказалась его запускать (см. журнал подключения).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>служба туннеля Tolvara не ответила.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>Подключено к VPN.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>Не удалось подключиться к VPN. Повторите попытку.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>Достигнут лимит подключений. Подождите или обратитесь в службу поддержки.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>Работа прервана из-за критической ошибки. Повторите попытку.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>Не удалось полностью настроить VPN (маршруты или адрес). Повторите попытку.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Переподключение...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>Не удалось запустить процесс OpenVPN</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>Не удалось включить защиту DNS, поэтому подключение к VPN не выполнено. Убедитесь, что служба базовой фильтрации (Base Filtering Engine) запущена, и повторите попытку.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>вашей учётной записи Windows не разрешено запускать VPN-туннели. Попросите администратора добавить её в группу «%1».</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>Не удалось связаться с VPN-туннелем прошлого сеанса, и он был остановлен.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>Конфигурацию этого сервера нельзя использовать: она требует %1. Обратитесь в службу поддержки.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>Конфигурацию этого сервера нельзя использовать: строку %1 невозможно прочитать. Обратитесь в службу поддержки.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Приложение Tolvara уже запущено, но не отвечает. Закройте его в диспетчере задач (или завершите процесс), затем снова запустите Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Приложение Tolvara уже запущено, но не отвечает. Завершите его процесс, затем снова запустите Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Tolvara не может запуститься: имя, по которому она находит свою запущенную копию, занято другой программой (другой учётной записи или Tolvara, запущенной от имени администратора). Закройте эту программу или перезапустите Windows, затем снова запустите Tolvara.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Tolvara не может запуститься: имя, по которому она находит свою запущенную копию, занято программой, которая не является вашей Tolvara. Завершите эту программу, затем снова запустите Tolvara.</translation>
    </message>
</context>
</TS>
