// DDEML for a client: a conversation with a server such as Program Manager, commands sent as
// XTYP_EXECUTE transactions. Conversations run over win16/dde_transport.h; a server is written
// with win16/dde_server.h. ui.log gets "dde connect SERVICE TOPIC" (" failed" appended when no
// server answered), "dde execute TEXT -> accepted|refused|timeout|disconnected|error" and
// "dde disconnect SERVICE TOPIC". Notices (XTYP_DISCONNECT, XTYP_ERROR) reach the callback from
// within the DDEML call that meets them.
#pragma once

#include "win16/include/types.h"

struct DdeConversationTag;
struct DdeStringTag;
struct DdeDataTag;
using HCONV = DdeConversationTag*;
using HSZ = DdeStringTag*;
using HDDEDATA = DdeDataTag*;
using LPBYTE = BYTE*;

using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT format, HCONV conversation, HSZ string1,
                                 HSZ string2, HDDEDATA data, DWORD data1, DWORD data2);

struct CONVCONTEXT {
  UINT cb = sizeof(CONVCONTEXT);
  UINT wFlags = 0;
  UINT wCountryID = 0;
  int iCodePage = 0;
  DWORD dwLangID = 0;
  DWORD dwSecurity = 0;
};

constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;
constexpr int CP_WINANSI = 1004;
constexpr UINT CF_TEXT = 1;

constexpr UINT XCLASS_BOOL = 0x1000;
constexpr UINT XCLASS_DATA = 0x2000;
constexpr UINT XCLASS_FLAGS = 0x4000;
constexpr UINT XCLASS_NOTIFICATION = 0x8000;
constexpr UINT XTYPF_NOBLOCK = 0x0002;
constexpr UINT XTYP_ERROR = 0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
constexpr UINT XTYP_EXECUTE = 0x0050 | XCLASS_FLAGS;
constexpr UINT XTYP_DISCONNECT = 0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;

constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFF;
constexpr DWORD DDE_FACK = 0x8000;
constexpr DWORD DDE_FNOTPROCESSED = 0x0000;

constexpr UINT DMLERR_NO_ERROR = 0;
constexpr UINT DMLERR_DLL_NOT_INITIALIZED = 0x4003;
constexpr UINT DMLERR_DLL_USAGE = 0x4004;
constexpr UINT DMLERR_EXECACKTIMEOUT = 0x4005;
constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
constexpr UINT DMLERR_NOTPROCESSED = 0x4009;
constexpr UINT DMLERR_NO_CONV_ESTABLISHED = 0x400A;
constexpr UINT DMLERR_SERVER_DIED = 0x400E;
constexpr UINT DMLERR_SYS_ERROR = 0x400F;

UINT DdeInitialize(DWORD* instance, PFNCALLBACK callback, DWORD commands, DWORD reserved);
BOOL DdeUninitialize(DWORD instance);
UINT DdeGetLastError(DWORD instance);

// Only CP_WINANSI (or 0, which means it); 0 on failure.
HSZ DdeCreateStringHandle(DWORD instance, LPCSTR text, int codePage);
BOOL DdeFreeStringHandle(DWORD instance, HSZ string);

// A conversation with PROGMAN starts Program Manager first when it is not running, unless
// WIN16_PROGMAN=off. 0 when no server answers.
HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, CONVCONTEXT* context);
BOOL DdeDisconnect(HCONV conversation);

// XTYP_EXECUTE only: the text up to its NUL or cbData bytes. Non-zero when the server accepted it
// within timeoutMs; 0 on refusal, time-out or a lost conversation, with DdeGetLastError saying
// which.
HDDEDATA DdeClientTransaction(LPBYTE data, DWORD cbData, HCONV conversation, HSZ item, UINT format,
                              UINT type, DWORD timeoutMs, DWORD* result);
