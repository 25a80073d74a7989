<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>AccountActions</name>
    <message>
        <source>Logout</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Are you sure you want to logout?</source>
        <translation>로그아웃하시겠습니까?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>서버 새로고침</translation>
    </message>
    <message>
        <source>Are you sure want to do it?</source>
        <translation>이 작업을 실행하시겠습니까?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
</context>
<context>
    <name>AccountApi</name>
    <message>
        <source>Could not reach the server. Check your connection and try again.</source>
        <translation>서버에 연결할 수 없습니다. 네트워크 연결을 확인한 후 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>The server sent an answer we could not read. Please try again later.</source>
        <translation>서버 응답을 읽을 수 없습니다. 나중에 다시 시도하십시오.</translation>
    </message>
</context>
<context>
    <name>AppleSignIn</name>
    <message>
        <source>Something went wrong. Please try again later</source>
        <translation>문제가 발생했습니다. 나중에 다시 시도하십시오.</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>There is no program or entry name to write to %1.</source>
        <translation>%1에 쓸 프로그램 또는 항목 이름이 없습니다.</translation>
    </message>
    <message>
        <source>The registry refused the value %1.</source>
        <translation>레지스트리에서 %1 값 쓰기를 거부했습니다.</translation>
    </message>
    <message>
        <source>The registry refused to turn %1 on.</source>
        <translation>레지스트리에서 %1 항목 사용 설정을 거부했습니다.</translation>
    </message>
    <message>
        <source>The registry refused to remove the value HKEY_CURRENT_USER\%1\%2.</source>
        <translation>레지스트리에서 HKEY_CURRENT_USER\%1\%2 값 삭제를 거부했습니다.</translation>
    </message>
    <message>
        <source>There is no program or file name to write to %1.</source>
        <translation>%1에 쓸 프로그램 또는 파일 이름이 없습니다.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>%1 폴더를 만들 수 없습니다.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 파일을 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>%1 파일을 삭제할 수 없습니다: %2</translation>
    </message>
</context>
<context>
    <name>ConnectionLogView</name>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>연결 로그</translation>
    </message>
</context>
<context>
    <name>ConnectionScreen</name>
    <message>
        <source>Connected Time</source>
        <translation>연결 시간</translation>
    </message>
    <message>
        <source>Recent Location</source>
        <translation>최근 위치</translation>
    </message>
    <message>
        <source>Smart Location</source>
        <translation>스마트 위치</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>연결 중...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>재연결 중...</translation>
    </message>
    <message>
        <source>Tap to Disconnect</source>
        <translation>클릭하여 연결 해제</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>클릭하여 연결</translation>
    </message>
    <message>
        <source>No location</source>
        <translation>위치 없음</translation>
    </message>
    <message>
        <source>Already connecting to VPN.</source>
        <translation>이미 VPN에 연결하는 중입니다.</translation>
    </message>
</context>
<context>
    <name>HeaderBar</name>
    <message>
        <source>Back</source>
        <translation>뒤로</translation>
    </message>
</context>
<context>
    <name>HeaderMenu</name>
    <message>
        <source>Setting</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Refresh Servers</source>
        <translation>서버 새로고침</translation>
    </message>
    <message>
        <source>Connection log</source>
        <translation>연결 로그</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Refresh VPN Services</source>
        <translation>VPN 서비스 새로고침</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>메뉴</translation>
    </message>
</context>
<context>
    <name>LocationsScreen</name>
    <message>
        <source>No Servers Found</source>
        <translation>서버를 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>Servers List</source>
        <translation>서버 목록</translation>
    </message>
    <message>
        <source>Search server</source>
        <translation>서버 검색</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>연결 해제</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>연결</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>VPN 연결 해제</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message numerus="yes">
        <source>%n Locations</source>
        <translation>
            <numerusform>%n개 위치</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter your email</source>
        <translation>이메일 입력</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>비밀번호 입력</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>비밀번호 표시</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>또는 다음으로 로그인</translation>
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
        <translation>계정이 없으신가요? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>회원가입</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>비밀번호 찾기</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>개인정보 처리방침</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>이용약관</translation>
    </message>
    <message>
        <source>App version %1</source>
        <translation>앱 버전 %1</translation>
    </message>
    <message>
        <source>Could not launch </source>
        <translation>페이지를 열 수 없습니다: </translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>페이지를 열 수 없습니다</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>비밀번호 숨기기</translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation>이메일을 입력하십시오.</translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation>비밀번호를 입력하십시오.</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>문제가 발생했습니다.</translation>
    </message>
    <message>
        <source>Username or Password is incorrect</source>
        <translation>이메일 또는 비밀번호가 올바르지 않습니다</translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
</context>
<context>
    <name>ServerChoice</name>
    <message>
        <source>Are you sure want to disconnect currect connection?</source>
        <translation>현재 연결을 해제하시겠습니까?</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect currect connection?</source>
        <translation>현재 연결을 해제하시겠습니까?</translation>
    </message>
    <message>
        <source>Disconnected from VPN.</source>
        <translation>VPN 연결이 해제되었습니다.</translation>
    </message>
</context>
<context>
    <name>ServerListScreen</name>
    <message>
        <source>Servers List</source>
        <translation>서버 목록</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>연결 해제</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>연결</translation>
    </message>
    <message>
        <source>Disconnect VPN</source>
        <translation>VPN 연결 해제</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>ServiceRefresh</name>
    <message>
        <source>Connecting to VPN... Please wait.</source>
        <translation>VPN에 연결하는 중입니다... 잠시 기다려 주십시오.</translation>
    </message>
    <message>
        <source>Cannot keep the tunnel files: </source>
        <translation>터널 파일을 보관할 수 없습니다: </translation>
    </message>
    <message>
        <source>Max connection reached. Contact support for more info.</source>
        <translation>최대 연결 수에 도달했습니다. 자세한 내용은 지원팀에 문의하십시오.</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>No services found</source>
        <translation>서비스를 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>Click to Order</source>
        <translation>주문하기</translation>
    </message>
    <message>
        <source>Could not load your services.</source>
        <translation>서비스를 불러올 수 없습니다.</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>페이지를 열 수 없습니다</translation>
    </message>
    <message>
        <source>Due on </source>
        <translation>결제 예정일: </translation>
    </message>
    <message>
        <source>Open </source>
        <translation>열기: </translation>
    </message>
    <message>
        <source>My Services</source>
        <translation>내 서비스</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation>계정 정보</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>이메일</translation>
    </message>
    <message>
        <source>Manage Services</source>
        <translation>서비스 관리</translation>
    </message>
    <message>
        <source>More services</source>
        <translation>서비스 더 보기</translation>
    </message>
    <message>
        <source>Active Devices</source>
        <translation>활성 기기</translation>
    </message>
    <message>
        <source>Expires On</source>
        <translation>만료일</translation>
    </message>
    <message>
        <source>remains</source>
        <translation>남음</translation>
    </message>
    <message>
        <source>VPN Settings</source>
        <translation>VPN 설정</translation>
    </message>
    <message>
        <source>VPN Protocols</source>
        <translation>VPN 프로토콜</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>자동</translation>
    </message>
    <message>
        <source>App Informations</source>
        <translation>앱 정보</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>이용약관</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>개인정보 처리방침</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>테마</translation>
    </message>
    <message>
        <source>Start Tolvara when I sign in</source>
        <translation>로그인 시 Tolvara 시작</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>Tolvara could not change whether it starts when you sign in. %1</source>
        <translation>로그인 시 Tolvara 자동 시작 설정을 변경하지 못했습니다. %1</translation>
    </message>
    <message>
        <source>Could not launch</source>
        <translation>페이지를 열 수 없습니다</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>System</source>
        <translation>시스템</translation>
    </message>
    <message numerus="yes">
        <source>%n Days</source>
        <translation>
            <numerusform>%n일</numerusform>
        </translation>
    </message>
    <message>
        <source> Days</source>
        <translation>일</translation>
    </message>
</context>
<context>
    <name>SignInSession</name>
    <message>
        <source>Sign in failed:</source>
        <translation>로그인에 실패했습니다.</translation>
    </message>
    <message>
        <source>Sign in failed. Please try again.</source>
        <translation>로그인에 실패했습니다. 다시 시도하십시오.</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>불러오는 중</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Tolvara cannot start.

%1</source>
        <translation>Tolvara를 시작할 수 없습니다.

%1</translation>
    </message>
    <message>
        <source>The configuration file %1 is missing or empty (%2).</source>
        <translation>설정 파일이 없거나 비어 있습니다: %1 (%2)</translation>
    </message>
    <message>
        <source>The configuration file %1 does not define %2.</source>
        <translation>설정 파일 %1에 %2 항목이 정의되어 있지 않습니다.</translation>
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
        <translation>연결</translation>
    </message>
    <message>
        <source>Tolvara: Disconnected</source>
        <translation>Tolvara: 연결 해제됨</translation>
    </message>
    <message>
        <source>Tolvara: Connecting...</source>
        <translation>Tolvara: 연결 중...</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>연결 해제</translation>
    </message>
    <message>
        <source>Tolvara: Reconnecting...</source>
        <translation>Tolvara: 재연결 중...</translation>
    </message>
    <message>
        <source>Tolvara: Connected (%1)</source>
        <translation>Tolvara: 연결됨 (%1)</translation>
    </message>
    <message>
        <source>Tolvara: Connected to %1 (%2)</source>
        <translation>Tolvara: %1에 연결됨 (%2)</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>연결되었습니다</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>%1에 연결되었습니다</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>연결이 해제되었습니다</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>연결하지 못했습니다</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>재연결 중...</translation>
    </message>
    <message>
        <source>Connected again</source>
        <translation>다시 연결되었습니다</translation>
    </message>
    <message>
        <source>Connected again to %1</source>
        <translation>%1에 다시 연결되었습니다</translation>
    </message>
    <message>
        <source>Show Tolvara</source>
        <translation>Tolvara 열기</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>종료</translation>
    </message>
</context>
<context>
    <name>Tunnel</name>
    <message>
        <source>the Tolvara tunnel service is not running. Start the service &quot;OpenVPNServiceInteractive$Tolvara&quot; in Windows&apos; Services, or install Tolvara again.</source>
        <translation>Tolvara 터널 서비스가 실행되고 있지 않습니다. Windows 서비스에서 &quot;OpenVPNServiceInteractive$Tolvara&quot; 서비스를 시작하거나 Tolvara를 다시 설치하십시오.</translation>
    </message>
    <message>
        <source>another program holds the Tolvara tunnel service&apos;s name. Restart Windows.</source>
        <translation>다른 프로그램이 Tolvara 터널 서비스의 이름을 사용하고 있습니다. Windows를 다시 시작하십시오.</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service refused to start it (see the connection log).</source>
        <translation>Tolvara 터널 서비스가 OpenVPN 시작을 거부했습니다(연결 로그 참조).</translation>
    </message>
    <message>
        <source>the Tolvara tunnel service did not answer.</source>
        <translation>Tolvara 터널 서비스가 응답하지 않았습니다.</translation>
    </message>
    <message>
        <source>Connected to VPN.</source>
        <translation>VPN에 연결되었습니다.</translation>
    </message>
    <message>
        <source>Failed to connect to VPN. Retry again.</source>
        <translation>VPN에 연결하지 못했습니다. 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>Maximum connection reached. Wait.. or contact support.</source>
        <translation>최대 연결 수에 도달했습니다. 잠시 기다리거나 지원팀에 문의하십시오.</translation>
    </message>
    <message>
        <source>Exiting due to fatal error. Retry again.</source>
        <translation>심각한 오류로 인해 종료되었습니다. 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>The VPN could not be set up completely (routes or address). Retry again.</source>
        <translation>VPN을 완전히 설정하지 못했습니다(경로 또는 주소). 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>재연결 중...</translation>
    </message>
    <message>
        <source>Failed to start OpenVPN process</source>
        <translation>OpenVPN 프로세스를 시작하지 못했습니다</translation>
    </message>
    <message>
        <source>The DNS guard could not be turned on, so the VPN was not connected. Check that the Base Filtering Engine service runs, then retry.</source>
        <translation>DNS 보호를 켤 수 없어 VPN에 연결하지 않았습니다. Base Filtering Engine 서비스가 실행 중인지 확인한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>your Windows account may not start VPN tunnels. Ask an administrator to add it to the group &quot;%1&quot;.</source>
        <translation>이 Windows 계정은 VPN 터널을 시작할 수 없습니다. 관리자에게 이 계정을 &quot;%1&quot; 그룹에 추가해 달라고 요청하십시오.</translation>
    </message>
    <message>
        <source>The VPN tunnel from the last session could not be reached and was stopped.</source>
        <translation>지난 세션의 VPN 터널에 연결할 수 없어 중지했습니다.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: it asks for %1. Contact support.</source>
        <translation>이 서버의 구성을 사용할 수 없습니다: %1을(를) 요구합니다. 지원팀에 문의하십시오.</translation>
    </message>
    <message>
        <source>This server&apos;s configuration cannot be used: line %1 cannot be read. Contact support.</source>
        <translation>이 서버의 구성을 사용할 수 없습니다: %1번째 줄을 읽을 수 없습니다. 지원팀에 문의하십시오.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tolvara is already running but does not respond. Close it in the Task Manager (or end the process), then start Tolvara again.</source>
        <translation>Tolvara가 이미 실행 중이지만 응답하지 않습니다. 작업 관리자에서 닫거나 프로세스를 끝낸 후 Tolvara를 다시 시작하십시오.</translation>
    </message>
    <message>
        <source>Tolvara is already running but does not respond. End its process, then start Tolvara again.</source>
        <translation>Tolvara가 이미 실행 중이지만 응답하지 않습니다. 해당 프로세스를 끝낸 후 Tolvara를 다시 시작하십시오.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by another program (of another account, or a Tolvara started as administrator). Close that program, or restart Windows, then start Tolvara again.</source>
        <translation>Tolvara를 시작할 수 없습니다. 실행 중인 Tolvara를 찾는 데 쓰는 이름을 다른 프로그램(다른 계정의 프로그램 또는 관리자 권한으로 시작한 Tolvara)이 사용하고 있습니다. 해당 프로그램을 닫거나 Windows를 다시 시작한 후 Tolvara를 다시 시작하십시오.</translation>
    </message>
    <message>
        <source>Tolvara cannot start: the name by which it finds its running copy is held by a program that is not your Tolvara. End that program, then start Tolvara again.</source>
        <translation>Tolvara를 시작할 수 없습니다. 실행 중인 Tolvara를 찾는 데 쓰는 이름을 사용자의 Tolvara가 아닌 프로그램이 사용하고 있습니다. 해당 프로그램을 끝낸 후 Tolvara를 다시 시작하십시오.</translation>
    </message>
</context>
</TS>
