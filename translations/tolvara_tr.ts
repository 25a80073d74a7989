<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>Çıkış Yap</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>Çıkış yapmak istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Sunucuları Yenile</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>Bu işlemi yapmak istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Evet</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>Sunucuya ulaşılamadı. İnternet bağlantınızı kontrol edip tekrar deneyin.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>Sunucudan okunamayan bir yanıt geldi. Lütfen daha sonra tekrar deneyin.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>Bir sorun oluştu. Lütfen daha sonra tekrar deneyin.</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>%1 konumuna yazılacak program veya girdi adı yok.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>Kayıt defteri %1 değerini reddetti.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>Kayıt defteri %1 öğesini etkinleştirmeyi reddetti.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>Kayıt defteri HKEY_CURRENT_USER\%1\%2 değerini silmeyi reddetti.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>%1 konumuna yazılacak program veya dosya adı yok.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>%1 klasörü oluşturulamıyor.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 yazılamıyor: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>%1 kaldırılamıyor: %2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>Kopyala</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Bağlantı günlüğü</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>Bağlantı Süresi</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>Son Konum</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>Akıllı Konum</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Bağlanıyor...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Yeniden bağlanıyor...</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>Bağlantıyı kesmek için tıklayın</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>Bağlanmak için tıklayın</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>Konum yok</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>VPN&apos;e zaten bağlanılıyor.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>Geri</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>Ayarlar</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>Sunucuları Yenile</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>Bağlantı günlüğü</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Çıkış Yap</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>VPN Hizmetlerini Yenile</translation>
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
        <translation>Sunucu Bulunamadı</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>Sunucu Listesi</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>Sunucu ara</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Bağlantıyı Kes</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Bağlan</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>VPN Bağlantısını Kes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n konum</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>E-posta adresinizi girin</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>Şifrenizi girin</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Şifreyi göster</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Giriş Yap</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>veya şununla giriş yapın</translation>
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
        <translation>Hesabınız yok mu? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Kaydolun</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Şifremi Unuttum</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Gizlilik Politikası</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Hizmet Şartları</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>Uygulama sürümü %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>Açılamadı: </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Sayfa açılamadı</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Şifreyi gizle</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>Lütfen e-posta adresinizi girin.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>Lütfen şifrenizi girin.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>Bir sorun oluştu.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>E-posta adresi veya şifre hatalı</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>Bildirim</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>Mevcut bağlantıyı kesmek istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>Mevcut bağlantıyı kesmek istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>VPN bağlantısı kesildi.</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>Sunucu Listesi</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Bağlantıyı Kes</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Bağlan</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>VPN Bağlantısını Kes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
</context>
<context>
    <name>ServiceRefresh</name>
    <message>
        <source>Connecting to VPN... Please wait.</source>
        <translation>VPN&apos;e bağlanılıyor... Lütfen bekleyin.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>Tünel dosyaları kaydedilemiyor: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>Bağlantı sınırına ulaşıldı. Daha fazla bilgi için destek ekibiyle iletişime geçin.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>Hizmet bulunamadı</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>Sipariş Ver</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>Hizmetleriniz yüklenemedi.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Sayfa açılamadı</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>Son ödeme tarihi: </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>Aç: </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>Hizmetlerim</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Ayarlar</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>Hesap Bilgileri</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>E-posta</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>Hizmetleri Yönet</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>Diğer hizmetler</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>Etkin Cihazlar</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>Bitiş Tarihi</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>kaldı</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>VPN Ayarları</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>VPN Protokolü</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Otomatik</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>Uygulama Bilgileri</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Hizmet Şartları</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Gizlilik Politikası</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>Oturum açtığımda Tolvara&apos;yı başlat</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Sürüm</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>Tolvara&apos;nın oturum açıldığında başlatılma ayarı değiştirilemedi. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>Sayfa açılamadı</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistem</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n gün</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> gün</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>Giriş başarısız:</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>Giriş başarısız. Lütfen tekrar deneyin.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>Yükleniyor</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Tolvara başlatılamıyor.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>%1 yapılandırma dosyası eksik veya boş (%2).</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>%1 yapılandırma dosyasında %2 tanımlı değil.</translation>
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
        <translation>Bağlan</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara: Bağlantı kesildi</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara: Bağlanıyor...</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Bağlantıyı Kes</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara: Yeniden bağlanıyor...</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara: Bağlı (%1)</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara: %1 sunucusuna bağlı (%2)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Bağlandı</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>%1 sunucusuna bağlandı</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Bağlantı kesildi</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Bağlanılamadı</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Yeniden bağlanıyor...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>Yeniden bağlandı</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>%1 sunucusuna yeniden bağlandı</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Tolvara&apos;yı Göster</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Çık</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>Tolvara tünel hizmeti çalışmıyor. Windows Hizmetler penceresinden &quot;OpenVPNServiceInteractive$Tolvara&quot; hizmetini başlatın veya Tolvara&apos;yı yeniden yükleyin.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>Tolvara tünel hizmetinin adını başka bir program kullanıyor. Windows&apos;u yeniden başlatın.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>Tolvara tünel hizmeti işlemi başlatmayı reddetti (bağlantı günlüğüne bakın).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>Tolvara tünel hizmeti yanıt vermedi.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>VPN&apos;e bağlanıldı.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>VPN&apos;e bağlanılamadı. Lütfen tekrar deneyin.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>Bağlantı sınırına ulaşıldı. Biraz bekleyin veya destek ekibiyle iletişime geçin.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>Kritik bir hata nedeniyle sonlandırıldı. Lütfen tekrar deneyin.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>VPN tam olarak kurulamadı (yönlendirmeler veya adres). Lütfen tekrar deneyin.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Yeniden bağlanıyor...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>OpenVPN işlemi başlatılamadı</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>DNS koruması açılamadı, bu nedenle VPN&apos;e bağlanılmadı. Temel Filtreleme Altyapısı hizmetinin çalıştığını denetleyin, ardından yeniden deneyin.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>Windows hesabınız VPN tünelleri başlatamaz. Bir yöneticiden hesabı &quot;%1&quot; grubuna eklemesini isteyin.</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>Son oturumdaki VPN tüneline ulaşılamadı ve tünel durduruldu.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>Bu sunucunun yapılandırması kullanılamaz: %1 istiyor. Destek ekibiyle iletişime geçin.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>Bu sunucunun yapılandırması kullanılamaz: %1. satır okunamıyor. Destek ekibiyle iletişime geçin.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Tolvara zaten çalışıyor ancak yanıt vermiyor. Görev Yöneticisi&apos;nden kapatın (veya işlemi sonlandırın), ardından Tolvara&apos;yı yeniden başlatın.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Tolvara zaten çalışıyor ancak yanıt vermiyor. İşlemini sonlandırın, ardından Tolvara&apos;yı yeniden başlatın.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Tolvara başlatılamıyor: Çalışan kopyasını bulduğu ad başka bir program tarafından tutuluyor (başka bir hesabın programı ya da yönetici olarak başlatılmış bir Tolvara). O programı kapatın veya Windows&apos;u yeniden başlatın, ardından Tolvara&apos;yı yeniden başlatın.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Tolvara başlatılamıyor: Çalışan kopyasını bulduğu ad sizin Tolvara&apos;nız olmayan bir program tarafından tutuluyor. O programı sonlandırın, ardından Tolvara&apos;yı yeniden başlatın.</translation>
    </message>
</context>
</TS>
