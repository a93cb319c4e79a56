#include "platform/text/cstringlist.h"

CStringList::CStringList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CStringList::~CStringList() = default;

CStringListNode* CStringList::NewNode(const char* text) {
    if (!m_pFree) {
        m_blocks.reserve(m_blocks.size() + 1);
        auto block = std::make_unique<CStringListNode[]>(static_cast<std::size_t>(m_nBlockSize));
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            block[i].pNext = m_pFree;
            m_pFree = &block[i];
        }
        m_blocks.push_back(std::move(block));
    }
    CString copy(text);
    CStringListNode* node = m_pFree;
    m_pFree = node->pNext;
    node->data = std::move(copy);
    node->pNext = node->pPrev = nullptr;
    ++m_nCount;
    return node;
}

POSITION CStringList::AddHead(const char* text) {
    CStringListNode* node = NewNode(text);
    node->pNext = m_pHead;
    if (m_pHead)
        m_pHead->pPrev = node;
    else
        m_pTail = node;
    m_pHead = node;
    return node;
}

POSITION CStringList::AddTail(const char* text) {
    CStringListNode* node = NewNode(text);
    node->pPrev = m_pTail;
    if (m_pTail)
        m_pTail->pNext = node;
    else
        m_pHead = node;
    m_pTail = node;
    return node;
}

void CStringList::RemoveAll() {
    m_blocks.clear();
    m_pHead = m_pTail = m_pFree = nullptr;
    m_nCount = 0;
}

CString& CStringList::GetNext(POSITION& pos) const {
    CStringListNode* node = pos;
    pos = node->pNext;
    return node->data;
}

CString& CStringList::GetAt(POSITION pos) const {
    return pos->data;
}
