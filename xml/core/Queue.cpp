/*
 * Links nodes in arrival order: put appends at tail_, take removes at head_ and pushes the emptied
 * element onto the calling thread's spares, from which the next put draws first. Each element is
 * thus in a queue or on a spare list, never both.
 */
#include "core/Queue.h"

namespace {
// Spare elements; per thread, so searches on different threads never share it.
thread_local QueuedObject* spares = nullptr;
} // namespace

Queue::Queue() : head_(nullptr), tail_(nullptr) {}

Queue::~Queue()
{
    while (head_) {
        QueuedObject* next = head_->next;
        delete head_;
        head_ = next;
    }
}

void Queue::put(TreeNode* node)
{
    QueuedObject* element = spares;
    if (element) spares = element->next;
    else element = new QueuedObject;
    element->node = node;
    element->next = nullptr;
    if (tail_) tail_->next = element;
    else head_ = element;
    tail_ = element;
}

TreeNode* Queue::take()
{
    QueuedObject* element = head_;
    if (!element) return nullptr;
    head_ = element->next;
    // A stale tail_ would make the next put link onto a recycled element.
    if (!head_) tail_ = nullptr;
    TreeNode* node = element->node;
    element->next = spares;
    spares = element;
    return node;
}

void Queue::emptySpareList()
{
    while (spares) {
        QueuedObject* next = spares->next;
        delete spares;
        spares = next;
    }
}
