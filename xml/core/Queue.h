#pragma once
// A first-in first-out list of tree nodes for the breadth-first searches. Its
// elements are recycled through a per-thread spare list that every search empties
// before it returns.
class TreeNode;

struct QueuedObject {
    TreeNode* node;       // not owned
    QueuedObject* next;
};

class Queue {
public:
    Queue();
    virtual ~Queue();     // destroys the elements still queued

    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    void put(TreeNode* node);
    TreeNode* take();     // null when empty
    bool isEmpty() const { return head_ == nullptr; }

    // Destroys every spare element.
    static void emptySpareList();

private:
    QueuedObject* head_;
    QueuedObject* tail_;
};
