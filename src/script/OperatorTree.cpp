/*
 * Turns a flat expr element, whose children are operands and op elements, into a binary tree by
 * operator precedence. The constructor walks the children once, stacking pending operators and
 * operand indices, and folds them into nodes kept in FNodes. FRoot is the index of the last node
 * built, or of the lone operand. Any misplaced or unknown operator throws orv::Exception naming
 * the expression's pos.
 */
#include "script/OperatorTree.h"

#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "script/ScriptMessages.h"
#include "xml/XmlItem.h"

namespace orv {
namespace {

struct OperatorInfo {
    const char* text;
    int priority;
};

// Lower numbers bind tighter; names are compared without regard to case.
constexpr OperatorInfo kOperators[] = {
    {"not", 1}, {"unminus", 1}, {"*", 2}, {"/", 2},  {"div", 2}, {"mod", 2},    {"and", 2}, {"shl", 2},
    {"shr", 2}, {"+", 3},       {"-", 3}, {"or", 3}, {"xor", 3}, {"strcat", 3}, {"=", 4},   {"<>", 4},
    {"<", 4},   {"<=", 4},      {">", 4}, {">=", 4}, {"in", 4},  {"is", 4},
};

constexpr const char* kOpElement = "op";

[[noreturn]] void FailMalformed(const TfrxXMLItem& expr)
{
    throw Exception(FormatMessage(scriptmsg::MalformedExpression, {expr.GetAttr("pos")}));
}

} // namespace

int OperatorPriority(std::string_view op)
{
    for (const OperatorInfo& o : kOperators)
        if (SameText(op, o.text))
            return o.priority;
    // Zero means the text is no operator, which the constructor rejects.
    return 0;
}

bool IsUnaryOperator(std::string_view op)
{
    return SameText(op, "not") || SameText(op, "unminus");
}

OperatorTree::OperatorTree(const TfrxXMLItem& expr)
{
    struct Pending {
        std::string op;
        int priority;
    };
    std::vector<Pending> operators;
    std::vector<int> operands;
    bool expectOperand = true;
    // Pops one operator and its one or two operands, then pushes the new node's index as an
    // operand; the first operand popped is the right side.
    auto reduce = [&] {
        Pending p = std::move(operators.back());
        operators.pop_back();
        Node node;
        node.op = std::move(p.op);
        const bool unary = IsUnaryOperator(node.op);
        if (operands.size() < (unary ? 1u : 2u))
            FailMalformed(expr);
        node.right = operands.back();
        operands.pop_back();
        if (!unary) {
            node.left = operands.back();
            operands.pop_back();
        }
        FNodes.push_back(std::move(node));
        operands.push_back(static_cast<int>(FNodes.size() - 1));
    };

    for (int i = 0; i < expr.ChildCount(); ++i) {
        const TfrxXMLItem& child = expr.ChildAt(i);
        if (!SameText(child.TagName(), kOpElement)) {
            if (!expectOperand)
                FailMalformed(expr);
            FNodes.push_back(Node{&child, {}, -1, -1});
            operands.push_back(static_cast<int>(FNodes.size() - 1));
            expectOperand = false;
            continue;
        }
        std::string op = child.GetAttr("text");
        const int priority = OperatorPriority(op);
        // A unary operator is only allowed where an operand is due, a binary one only after an
        // operand.
        if (priority == 0 || IsUnaryOperator(op) != expectOperand)
            FailMalformed(expr);
        if (!IsUnaryOperator(op)) {
            // Reducing on equal priority makes binary operators left-associative: a - b - c gives
            // (a - b) - c. Unary operators are pushed without reducing, so not a and b becomes
            // (not a) and b.
            while (!operators.empty() && operators.back().priority <= priority)
                reduce();
            expectOperand = true;
        }
        operators.push_back({std::move(op), priority});
    }
    // An expression may not end on an operator; this also rejects an expr with no children.
    if (expectOperand)
        FailMalformed(expr);
    while (!operators.empty())
        reduce();
    FRoot = operands.back();
}

} // namespace orv
