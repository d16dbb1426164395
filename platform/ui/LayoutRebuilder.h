#pragma once
/// LayoutRebuilder: runs the layout of a subtree now. Canvases rebuild their
/// whole tree before every draw and every pointer raycast; call it yourself
/// when code must read laid-out sizes in the same frame it changed them.

class RectTransform;

class LayoutRebuilder
{
public:
    /// Lays out `root` and its active descendants: horizontal sizes children
    /// first, horizontal placement parents first, then the same vertically
    /// (so text heights see their final widths).
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};
