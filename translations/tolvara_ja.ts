<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>ログアウトしてもよろしいですか？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>サーバーを更新</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>実行してもよろしいですか？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>サーバーに接続できませんでした。ネットワーク接続を確認して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>サーバーから読み取れない応答が返されました。しばらくしてからもう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>問題が発生しました。しばらくしてからもう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>「%1」に書き込むプログラム名またはエントリ名がありません。</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>レジストリが値「%1」の書き込みを拒否しました。</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>レジストリが「%1」の有効化を拒否しました。</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>レジストリが値「HKEY_CURRENT_USER\%1\%2」の削除を拒否しました。</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>「%1」に書き込むプログラム名またはファイル名がありません。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>フォルダー「%1」を作成できません。</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>「%1」に書き込めません：%2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>「%1」を削除できません：%2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>接続ログ</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>接続時間</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>最近のロケーション</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>スマートロケーション</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>接続中…</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>再接続中…</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>クリックして切断</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>クリックして接続</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>ロケーションなし</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>すでにVPNに接続中です。</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>サーバーを更新</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>接続ログ</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>VPNサービスを更新</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>メニュー</translation>
    </message>
</context>
<context>
    <name>LocationsScreen</name>
    <message>
        <source>No Servers Found</source>
        <translation>サーバーが見つかりません</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>サーバー一覧</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>サーバーを検索</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>切断</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>接続</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>VPNの切断</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n か所</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>メールアドレスを入力</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>パスワードを入力</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>パスワードを表示</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>または次の方法でログイン</translation>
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
        <translation>アカウントをお持ちでないですか？</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>新規登録</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>パスワードをお忘れですか？</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>プライバシーポリシー</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>利用規約</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>アプリバージョン %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>ページを開けませんでした：</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>ページを開けませんでした</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>パスワードを非表示</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>メールアドレスを入力してください。</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>パスワードを入力してください。</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>問題が発生しました。</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>メールアドレスまたはパスワードが正しくありません</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>現在の接続を切断してもよろしいですか？</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>現在の接続を切断してもよろしいですか？</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>VPNから切断しました。</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>サーバー一覧</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>切断</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>接続</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>VPNの切断</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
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
        <translation>VPNに接続しています…しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>トンネルファイルを保存できません：</translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>最大接続数に達しました。詳しくはサポートにお問い合わせください。</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>サービスが見つかりません</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>注文する</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>サービスを読み込めませんでした。</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>ページを開けませんでした</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>次回支払日：</translation>
    </message>
    <message>
        <source>Open </source>
        <translation>開く：</translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>マイサービス</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>アカウント情報</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>メールアドレス</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>サービスの管理</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>その他のサービス</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>使用中のデバイス</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>有効期限</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>残り</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>VPN設定</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>VPNプロトコル</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>アプリ情報</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>利用規約</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>プライバシーポリシー</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>テーマ</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>サインイン時にTolvaraを起動</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>サインイン時の自動起動の設定を変更できませんでした。%1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>ページを開けませんでした</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>System</source>
        <translation>システム</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n日</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation>日間</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>ログインに失敗しました。</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>ログインに失敗しました。もう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>読み込み中</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Tolvaraを起動できません。

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>設定ファイル「%1」が見つからないか、空です（%2）。</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>設定ファイル「%1」に「%2」が定義されていません。</translation>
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
        <translation>接続</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara：未接続</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara：接続中…</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>切断</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara：再接続中…</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara：接続済み（%1）</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara：%1に接続済み（%2）</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>接続しました</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>%1に接続しました</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>切断しました</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>接続できませんでした</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>再接続中…</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>再接続しました</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>%1に再接続しました</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Tolvaraを表示</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>Tolvaraトンネルサービスが実行されていません。Windowsの「サービス」でサービス「OpenVPNServiceInteractive$Tolvara」を開始するか、Tolvaraを再インストールしてください。</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>別のプログラムがTolvaraトンネルサービスの名前を使用しています。Windowsを再起動してください。</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>TolvaraトンネルサービスがOpenVPNの起動を拒否しました（接続ログを参照してください）。</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>Tolvaraトンネルサービスが応答しませんでした。</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>VPNに接続しました。</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>VPNに接続できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>最大接続数に達しました。しばらく待つか、サポートにお問い合わせください。</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>致命的なエラーのため終了しました。もう一度お試しください。</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>VPNを完全には設定できませんでした（ルートまたはアドレス）。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>再接続中…</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>OpenVPNプロセスを起動できませんでした</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>DNS ガードを有効にできなかったため、VPN に接続しませんでした。Base Filtering Engine サービスが実行中であることを確認してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>お使いのWindowsアカウントはVPNトンネルを開始できません。管理者に依頼して、このアカウントをグループ「%1」に追加してもらってください。</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>前回のセッションの VPN トンネルに接続できなかったため、停止しました。</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>このサーバーの設定は使用できません: %1 を要求しています。サポートにお問い合わせください。</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>このサーバーの設定は使用できません: %1 行目を読み取れません。サポートにお問い合わせください。</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Tolvaraはすでに実行中ですが、応答していません。タスク マネージャーで閉じて（またはプロセスを終了して）から、Tolvaraをもう一度起動してください。</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Tolvaraはすでに実行中ですが、応答していません。プロセスを終了してから、Tolvaraをもう一度起動してください。</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Tolvaraを起動できません。実行中のTolvaraを見つけるための名前を別のプログラム（別のアカウントのプログラム、または管理者として起動したTolvara）が使用しています。そのプログラムを閉じるかWindowsを再起動してから、Tolvaraをもう一度起動してください。</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Tolvaraを起動できません。実行中のTolvaraを見つけるための名前を、あなたのTolvaraではないプログラムが使用しています。そのプログラムを終了してから、Tolvaraをもう一度起動してください。</translation>
    </message>
</context>
</TS>
