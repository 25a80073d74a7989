<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>هل أنت متأكد من أنك تريد تسجيل الخروج؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>تحديث الخوادم</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>هل أنت متأكد من أنك تريد المتابعة؟</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>نعم</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>تعذر الوصول إلى الخادم. تحقق من اتصالك وأعد المحاولة.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>أرسل الخادم ردًا تعذرت قراءته. يُرجى المحاولة مرة أخرى لاحقًا.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>حدث خطأ ما. يُرجى المحاولة مرة أخرى لاحقًا.</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>لا يوجد برنامج أو اسم إدخال لكتابته في %1.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>رفض سجل النظام القيمة %1.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>رفض سجل النظام تفعيل %1.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>رفض سجل النظام إزالة القيمة HKEY_CURRENT_USER\%1\%2.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>لا يوجد برنامج أو اسم ملف لكتابته في %1.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>يتعذر إنشاء المجلد %1.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>تتعذر الكتابة في %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>يتعذر حذف %1: %2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>سجل الاتصال</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>مدة الاتصال</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>آخر موقع</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>الموقع الذكي</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>جارٍ الاتصال...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>جارٍ إعادة الاتصال...</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>انقر لقطع الاتصال</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>انقر للاتصال</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>لا يوجد موقع</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>جارٍ الاتصال بشبكة VPN بالفعل.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>تحديث الخوادم</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>سجل الاتصال</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>تحديث خدمات VPN</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>القائمة</translation>
    </message>
</context>
<context>
    <name>LocationsScreen</name>
    <message>
        <source>No Servers Found</source>
        <translation>لم يتم العثور على خوادم</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>قائمة الخوادم</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>البحث عن خادم</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>قطع الاتصال</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>اتصال</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>قطع اتصال VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>موافق</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n مواقع</numerusform>
            <numerusform>موقع واحد</numerusform>
            <numerusform>موقعان</numerusform>
            <numerusform>%n مواقع</numerusform>
            <numerusform>%n موقعًا</numerusform>
            <numerusform>%n موقع</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>أدخل بريدك الإلكتروني</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>أدخل كلمة المرور</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>إظهار كلمة المرور</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>تسجيل الدخول</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>أو سجّل الدخول باستخدام</translation>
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
        <translation>ليس لديك حساب؟ </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>إنشاء حساب</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>نسيت كلمة المرور؟</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سياسة الخصوصية</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>شروط الخدمة</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>إصدار التطبيق %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>تعذر فتح </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>تعذر فتح الرابط</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>إخفاء كلمة المرور</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>يُرجى إدخال البريد الإلكتروني.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>يُرجى إدخال كلمة المرور.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>حدث خطأ ما.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>البريد الإلكتروني أو كلمة المرور غير صحيحة</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>تنبيه</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>هل أنت متأكد من أنك تريد قطع الاتصال الحالي؟</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>هل أنت متأكد من أنك تريد قطع الاتصال الحالي؟</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>تم قطع الاتصال بشبكة VPN.</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>قائمة الخوادم</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>قطع الاتصال</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>اتصال</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>قطع اتصال VPN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>موافق</translation>
    </message>
</context>
<context>
    <name>ServiceRefresh</name>
    <message>
        <source>Connecting to VPN... Please wait.</source>
        <translation>جارٍ الاتصال بشبكة VPN... يُرجى الانتظار.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>يتعذر حفظ ملفات النفق: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>تم بلوغ الحد الأقصى للاتصالات. تواصل مع الدعم لمزيد من المعلومات.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>لا توجد خدمات</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>انقر للطلب</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>تعذر تحميل خدماتك.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>تعذر فتح الرابط</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>تاريخ الاستحقاق: </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>فتح </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>خدماتي</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>تفاصيل الحساب</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>إدارة الخدمات</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>خدمات أخرى</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>الأجهزة النشطة</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>تاريخ الانتهاء</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>متبقية</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>إعدادات VPN</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>بروتوكولات VPN</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>معلومات التطبيق</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>شروط الخدمة</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سياسة الخصوصية</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>المظهر</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>تشغيل Tolvara عند تسجيل الدخول</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>الإصدار</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>تعذر على Tolvara تغيير إعداد التشغيل عند تسجيل الدخول. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>تعذر فتح الرابط</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>System</source>
        <translation>لغة النظام</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n أيام</numerusform>
            <numerusform>يوم واحد</numerusform>
            <numerusform>يومان</numerusform>
            <numerusform>%n أيام</numerusform>
            <numerusform>%n يومًا</numerusform>
            <numerusform>%n يوم</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation> أيام</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>فشل تسجيل الدخول:</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>فشل تسجيل الدخول. يُرجى المحاولة مرة أخرى.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>يتعذر تشغيل Tolvara.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>ملف التكوين %1 مفقود أو فارغ (%2).</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>ملف التكوين %1 لا يحدد %2.</translation>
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
        <translation>اتصال</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara: غير متصل</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara: جارٍ الاتصال...</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>قطع الاتصال</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara: جارٍ إعادة الاتصال...</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara: متصل (%1)</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara: متصل بـ %1 (%2)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>تم الاتصال</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>تم الاتصال بـ %1</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>تم قطع الاتصال</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>تعذر الاتصال</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>جارٍ إعادة الاتصال...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>تمت إعادة الاتصال</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>تمت إعادة الاتصال بـ %1</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>إظهار Tolvara</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>خروج</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>خدمة النفق في Tolvara لا تعمل. شغّل الخدمة &quot;OpenVPNServiceInteractive$Tolvara&quot; من «الخدمات» في Windows، أو أعد تثبيت Tolvara.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>يستخدم برنامج آخر اسم خدمة النفق في Tolvara. أعد تشغيل Windows.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>رفضت خدمة النفق في Tolvara تشغيله (راجع سجل الاتصال).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>لم تستجب خدمة النفق في Tolvara.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>تم الاتصال بشبكة VPN.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>تعذر الاتصال بشبكة VPN. أعد المحاولة.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>تم بلوغ الحد الأقصى للاتصالات. انتظر قليلًا أو تواصل مع الدعم.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>تم الإنهاء بسبب خطأ فادح. أعد المحاولة.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>تعذر إعداد VPN بالكامل (المسارات أو العنوان). أعد المحاولة.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>جارٍ إعادة الاتصال...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>تعذر بدء عملية OpenVPN</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>تعذّر تشغيل حماية DNS، لذلك لم يتم الاتصال بشبكة VPN. تأكد من أن خدمة Base Filtering Engine قيد التشغيل، ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>لا يُسمح لحساب Windows الخاص بك ببدء أنفاق VPN. اطلب من أحد المسؤولين إضافته إلى المجموعة &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>تعذّر الوصول إلى نفق VPN من الجلسة السابقة، وتم إيقافه.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>لا يمكن استخدام إعدادات هذا الخادم: فهي تطلب %1. تواصل مع الدعم.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>لا يمكن استخدام إعدادات هذا الخادم: تتعذر قراءة السطر %1. تواصل مع الدعم.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>يعمل Tolvara بالفعل لكنه لا يستجيب. أغلقه من «إدارة المهام» (أو أنهِ العملية)، ثم شغّل Tolvara مرة أخرى.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>يعمل Tolvara بالفعل لكنه لا يستجيب. أنهِ عمليته، ثم شغّل Tolvara مرة أخرى.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>لا يمكن تشغيل Tolvara: الاسم الذي يجد به نسخته العاملة يشغله برنامج آخر (لحساب آخر، أو Tolvara شُغّل كمسؤول). أغلق ذلك البرنامج أو أعد تشغيل Windows، ثم شغّل Tolvara مرة أخرى.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>لا يمكن تشغيل Tolvara: الاسم الذي يجد به نسخته العاملة يشغله برنامج ليس Tolvara الخاص بك. أنهِ ذلك البرنامج، ثم شغّل Tolvara مرة أخرى.</translation>
    </message>
</context>
</TS>
