#pragma once
// NodeRef: a counted reference to one node of a shared tree. A tree that nobody
// references belongs to the code that built it (a parse result, a node being set
// up); from its first NodeRef on, its references own it, and it is deleted when
// the last one goes. Whether a referenced tree dies is decided in one function,
// TreeNode::dropTreeRefs, reached from here and from TreeNode::detach.
#include "core/TreeNode.h"

#include <utility>

class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(TreeNode* node) : node_(node) // null holds nothing
    {
        if (node_) node_->addRef();
    }
    NodeRef(NodeRef&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    NodeRef& operator=(NodeRef&& other) noexcept
    {
        if (this != &other) {
            NodeRef old(std::move(*this)); // dropped only once the new node is in place
            node_ = std::exchange(other.node_, nullptr);
        }
        return *this;
    }
    NodeRef(const NodeRef&) = delete;
    NodeRef& operator=(const NodeRef&) = delete;
    ~NodeRef()
    {
        if (node_) node_->release();
    }

    // Takes a reference on node first (the old node may be the last hold on node's
    // tree), then drops the old one; null just drops.
    void reset(TreeNode* node = nullptr) { *this = NodeRef(node); }

    TreeNode* get() const { return node_; }
    TreeNode* operator->() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }

private:
    TreeNode* node_ = nullptr;
};
