#pragma once

// Command targets and message maps. A class that handles messages declares its map with
// DECLARE_MESSAGE_MAP() and defines it between BEGIN_MESSAGE_MAP(theClass, baseClass) and
// END_MESSAGE_MAP(); lookups search the class's own entries first and then its base class's
// map, up to CCmdTarget's empty root map. Entries bind a message (or a command number and
// notification code) to a member function of the class; each entry's handler is a plain
// function that casts the target back to the class it was declared in.

#include "platform/base/winhandles.h"
#include "platform/base/winmsg.h"

class CCmdTarget;

// A map entry's handler: receives the target and the message's parameters.
using AFX_PMSG = LRESULT (*)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // the window message, or WM_COMMAND for a command entry
    UINT nCode;    // a command entry's notification code
    UINT nID;      // a command entry's first and last command number
    UINT nLastID;
    AFX_PMSG pfn; // nullptr ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // nullptr for the root map
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Runs the handler that this target's map (or a base map) binds to command nID with
    // notification nCode. Returns TRUE when a handler ran, FALSE when there is none.
    virtual BOOL OnCmdMsg(UINT nID, UINT nCode);

    // The entry for a window message, or for a command when nMessage is WM_COMMAND, searched
    // from map through its bases; nullptr when none binds it.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage,
                                                    UINT nCode, UINT nID);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The command target that commands no window handles go to last (the application object,
// when there is one); nullptr when there is none. The target is not owned.
CCmdTarget* AfxGetAppCommandTarget();
void AfxSetAppCommandTarget(CCmdTarget* pTarget);

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, nullptr }                                                                        \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]};          \
    return &messageMap;                                                                            \
    }

#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id),                                  \
     [](CCmdTarget* pTarget, WPARAM, LPARAM) -> LRESULT {                                          \
         static_cast<ThisClass*>(pTarget)->memberFxn();                                            \
         return 0;                                                                                 \
     }},

#define ON_BN_CLICKED(id, memberFxn)                                                               \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), static_cast<UINT>(id),                         \
     [](CCmdTarget* pTarget, WPARAM, LPARAM) -> LRESULT {                                          \
         static_cast<ThisClass*>(pTarget)->memberFxn();                                            \
         return 0;                                                                                 \
     }},

#define ON_MESSAGE(message, memberFxn)                                                             \
    {static_cast<UINT>(message), 0, 0, 0,                                                          \
     [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT {                            \
         return static_cast<ThisClass*>(pTarget)->memberFxn(wParam, lParam);                       \
     }},

#define ON_WM_SYSCOMMAND()                                                                         \
    {WM_SYSCOMMAND, 0, 0, 0, [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) -> LRESULT {    \
         static_cast<ThisClass*>(pTarget)->OnSysCommand(static_cast<UINT>(wParam), lParam);        \
         return 0;                                                                                 \
     }},

#define ON_WM_PAINT()                                                                              \
    {WM_PAINT, 0, 0, 0, [](CCmdTarget* pTarget, WPARAM, LPARAM) -> LRESULT {                       \
         static_cast<ThisClass*>(pTarget)->OnPaint();                                              \
         return 0;                                                                                 \
     }},

#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0, 0, [](CCmdTarget* pTarget, WPARAM, LPARAM) -> LRESULT {               \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass*>(pTarget)->OnQueryDragIcon());    \
     }},
