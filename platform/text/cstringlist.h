#pragma once

// CStringList: an ordered, doubly linked list of CStrings whose nodes are allocated in blocks.
// The list owns its strings and its node blocks; RemoveAll and destruction free all of them.
// A POSITION names one node and stays valid until that node is removed. Allocation failure
// throws std::bad_alloc and leaves the list as it was.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/text/cstring.h"

struct StringListNode;
using POSITION = StringListNode*;

class CStringList {
public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList();
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;

    POSITION AddHead(const char* text);
    void RemoveAll();

    POSITION GetHeadPosition() const { return m_pHead; }
    // Returns the string at pos and moves pos to the next node (nullptr after the last).
    CString& GetNext(POSITION& pos) const;
    CString& GetAt(POSITION pos) const;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

private:
    StringListNode* NewNode(const char* text);

    int m_nBlockSize;
    int m_nCount = 0;
    StringListNode* m_pHead = nullptr;
    StringListNode* m_pTail = nullptr;
    StringListNode* m_pFree = nullptr;
    std::vector<std::unique_ptr<StringListNode[]>> m_blocks;
};

struct StringListNode {
    StringListNode* next = nullptr;
    StringListNode* prev = nullptr;
    CString data;
};
