/* Prints a security descriptor as the installer test compares it: "owner SID", "protected"
 * when the DACL inherits nothing from the parent, then one "allow|deny SID MASK FLAGS" line
 * per entry, FLAGS naming what the entry passes on (object = files, container = folders).
 *   acl-reader sddl "O:BAD:PAI(...)"   the descriptor the installer applies
 *   acl-reader path C:\folder          a folder's own (on Windows; Wine keeps no ACLs) */
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <stdio.h>

static int print(PSECURITY_DESCRIPTOR sd) {
    PSID owner = NULL;
    BOOL defaulted = FALSE, present = FALSE;
    PACL dacl = NULL;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    LPWSTR text = NULL;
    if (!GetSecurityDescriptorOwner(sd, &owner, &defaulted) ||
        !GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) ||
        !GetSecurityDescriptorControl(sd, &control, &revision)) {
        fprintf(stderr, "acl-reader: unreadable descriptor (error %lu)\n", GetLastError());
        return 1;
    }
    if (owner && ConvertSidToStringSidW(owner, &text)) {
        wprintf(L"owner %ls\n", text);
        LocalFree(text);
    }
    if (control & SE_DACL_PROTECTED)
        wprintf(L"protected\n");
    if (!present || !dacl) {
        wprintf(L"no dacl\n");
        return 0;
    }
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACE_HEADER* header = NULL;
        if (!GetAce(dacl, i, (void**)&header))
            return 1;
        const wchar_t* kind = header->AceType == ACCESS_ALLOWED_ACE_TYPE  ? L"allow"
                              : header->AceType == ACCESS_DENIED_ACE_TYPE ? L"deny"
                                                                          : L"other";
        /* Allowed and denied entries share this layout. */
        ACCESS_ALLOWED_ACE* ace = (ACCESS_ALLOWED_ACE*)header;
        if (!ConvertSidToStringSidW((PSID)&ace->SidStart, &text))
            return 1;
        wprintf(L"%ls %ls 0x%lx%ls%ls%ls%ls\n", kind, text, ace->Mask,
                (header->AceFlags & OBJECT_INHERIT_ACE) ? L" object" : L"",
                (header->AceFlags & CONTAINER_INHERIT_ACE) ? L" container" : L"",
                (header->AceFlags & INHERIT_ONLY_ACE) ? L" inherit-only" : L"",
                (header->AceFlags & INHERITED_ACE) ? L" inherited" : L"");
        LocalFree(text);
    }
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    PSECURITY_DESCRIPTOR sd = NULL;
    if (argc == 3 && wcscmp(argv[1], L"sddl") == 0) {
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(argv[2], SDDL_REVISION_1, &sd,
                                                                  NULL)) {
            fprintf(stderr, "acl-reader: not a descriptor (error %lu)\n", GetLastError());
            return 1;
        }
    } else if (argc == 3 && wcscmp(argv[1], L"path") == 0) {
        DWORD error = GetNamedSecurityInfoW(argv[2], SE_FILE_OBJECT,
                                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                            NULL, NULL, NULL, NULL, &sd);
        if (error != ERROR_SUCCESS) {
            fprintf(stderr, "acl-reader: %ls unreadable (error %lu)\n", argv[2], error);
            return 1;
        }
    } else {
        fprintf(stderr, "usage: acl-reader sddl TEXT | path FOLDER\n");
        return 2;
    }
    int result = print(sd);
    LocalFree(sd);
    return result;
}
