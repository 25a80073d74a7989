<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>确定要退出登录吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>刷新服务器</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>确定要执行此操作吗？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>无法连接到服务器。请检查网络连接后重试。</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>无法读取服务器返回的响应。请稍后重试。</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>出现问题。请稍后重试。</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>没有可写入 %1 的程序或条目名称。</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>注册表拒绝写入值 %1。</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>注册表拒绝启用 %1。</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>注册表拒绝删除值 HKEY_CURRENT_USER\%1\%2。</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>没有可写入 %1 的程序或文件名。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>无法创建文件夹 %1。</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>无法删除 %1：%2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>连接日志</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>连接时长</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>最近位置</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>智能位置</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在连接…</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>正在重新连接…</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>点击断开连接</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>点击连接</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>无位置</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>VPN 已在连接中。</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>刷新服务器</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>连接日志</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>刷新 VPN 服务</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>菜单</translation>
    </message>
</context>
<context>
    <name>LocationsScreen</name>
    <message>
        <source>No Servers Found</source>
        <translation>未找到服务器</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>服务器列表</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>搜索服务器</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>断开 VPN 连接</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n 个位置</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>请输入邮箱</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>显示密码</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>或使用以下方式登录</translation>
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
        <translation>还没有账户？</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>忘记密码</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隐私政策</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>服务条款</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>应用版本 %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>无法打开 </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>无法打开网页</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>隐藏密码</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>请输入邮箱。</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>请输入密码。</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>出现问题。</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>邮箱或密码不正确</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>通知</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>确定要断开当前连接吗？</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>确定要断开当前连接吗？</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>已断开 VPN 连接。</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>服务器列表</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>断开 VPN 连接</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ServiceRefresh</name>
    <message>
        <source>Connecting to VPN... Please wait.</source>
        <translation>正在连接 VPN…请稍候。</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>无法保存隧道文件：</translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>已达到最大连接数。如需了解详情，请联系技术支持。</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>未找到服务</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>立即订购</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>无法加载您的服务。</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>无法打开网页</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>下次付款日：</translation>
    </message>
    <message>
        <source>Open </source>
        <translation>打开 </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>我的服务</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>账户信息</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>管理服务</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>更多服务</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>活跃设备</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>剩余</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>VPN 设置</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>VPN 协议</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>应用信息</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>服务条款</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隐私政策</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>登录系统时启动 Tolvara</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>无法更改 Tolvara 是否在登录系统时启动。%1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>无法打开网页</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>System</source>
        <translation>跟随系统</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n 天</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> 天</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>登录失败。</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>登录失败。请重试。</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>正在加载</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Tolvara 无法启动。

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>配置文件 %1 不存在或为空（%2）。</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>配置文件 %1 未定义 %2。</translation>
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
        <translation>连接</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara：未连接</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara：正在连接…</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara：正在重新连接…</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara：已连接（%1）</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara：已连接到 %1（%2）</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>已连接到 %1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>已断开连接</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>无法连接</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>正在重新连接…</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>已重新连接</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>已重新连接到 %1</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>显示 Tolvara</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>Tolvara 隧道服务未运行。请在 Windows 的“服务”中启动“OpenVPNServiceInteractive$Tolvara”服务，或重新安装 Tolvara。</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>另一个程序占用了 Tolvara 隧道服务的名称。请重启 Windows。</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>Tolvara 隧道服务拒绝启动 OpenVPN（请查看连接日志）。</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>Tolvara 隧道服务未响应。</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>已连接到 VPN。</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>无法连接到 VPN。请重试。</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>已达到最大连接数。请稍后再试或联系技术支持。</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>因发生严重错误而退出。请重试。</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>VPN 未能完全设置（路由或地址）。请重试。</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>正在重新连接…</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>无法启动 OpenVPN 进程</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>无法开启 DNS 防护，因此未连接 VPN。请确认 Base Filtering Engine 服务正在运行，然后重试。</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>您的 Windows 帐户无权启动 VPN 隧道。请让管理员将其添加到“%1”组。</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>无法连接上次会话的 VPN 隧道，已将其停止。</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>无法使用此服务器的配置：它要求 %1。请联系技术支持。</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>无法使用此服务器的配置：无法读取第 %1 行。请联系技术支持。</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Tolvara 已在运行，但没有响应。请在任务管理器中将其关闭（或结束该进程），然后重新启动 Tolvara。</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Tolvara 已在运行，但没有响应。请结束其进程，然后重新启动 Tolvara。</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Tolvara 无法启动：它用来找到正在运行的副本的名称被另一个程序占用（另一个帐户的程序，或以管理员身份启动的 Tolvara）。请关闭该程序或重新启动 Windows，然后重新启动 Tolvara。</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Tolvara 无法启动：它用来找到正在运行的副本的名称被一个不是您的 Tolvara 的程序占用。请结束该程序，然后重新启动 Tolvara。</translation>
    </message>
</context>
</TS>
