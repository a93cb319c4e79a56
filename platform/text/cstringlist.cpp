/*
 * Hands out list nodes from a free chain that NewNode refills a block at a time. Nodes go back
 * together, when RemoveAll or destruction drops the blocks.
 */
#include "platform/text/cstringlist.h"

CStringList::CStringList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CStringList::~CStringList() = default;

StringListNode* CStringList::NewNode(const char* text) {
    if (!m_pFree) {
        // Room is reserved first so that push_back cannot throw once m_pFree points into the new
        // block.
        m_blocks.reserve(m_blocks.size() + 1);
        auto block = std::make_unique<StringListNode[]>(static_cast<std::size_t>(m_nBlockSize));
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            block[i].next = m_pFree;
            m_pFree = &block[i];
        }
        m_blocks.push_back(std::move(block));
    }
    // The text is copied before a node leaves the free chain, so a failed copy loses no node and
    // leaves the count alone.
    CString copy(text);
    StringListNode* node = m_pFree;
    m_pFree = node->next;
    node->data = std::move(copy);
    node->next = node->prev = nullptr;
    ++m_nCount;
    return node;
}

POSITION CStringList::AddHead(const char* text) {
    StringListNode* node = NewNode(text);
    node->next = m_pHead;
    if (m_pHead)
        m_pHead->prev = node;
    else
        m_pTail = node;
    m_pHead = node;
    return node;
}

void CStringList::RemoveAll() {
    m_blocks.clear();
    m_pHead = m_pTail = m_pFree = nullptr;
    m_nCount = 0;
}

CString& CStringList::GetNext(POSITION& pos) const {
    StringListNode* node = pos;
    pos = node->next;
    return node->data;
}

CString& CStringList::GetAt(POSITION pos) const {
    return pos->data;
}
