// The compiler's statements: each statement form of the languages' trees as
// jumps and stores of the stack machine. Loops, switches and protected
// blocks are kept in a stack while their bodies compile, so that break,
// continue and exit leave every block they cross properly: its handler
// goes, its finally part runs.
#include "script/CodeCompiler.h"

#include "xml/XmlItem.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "script/EvalMessages.h"
#include "script/ScriptMessages.h"
#include "script/ScriptRuntime.h"

#include <iterator>

namespace orv {

using namespace compiler;

namespace {

// Returns the first child with that tag, or null.
const TfrxXMLItem* ChildTagged(const TfrxXMLItem& parent, std::string_view tag)
{
    for (int i = 0; i < parent.ChildCount(); ++i)
        if (IsTag(parent.ChildAt(i), tag))
            return &parent.ChildAt(i);
    return nullptr;
}

} // namespace

CodeCompiler::StatementFn CodeCompiler::StatementOf(std::string_view tag)
{
    // Tags match in any letter case. An unknown tag gives null, which CompileStatement reports
    // with the statement's place and tag.
    static const std::pair<const char*, StatementFn> kStatements[] = {
        {"compoundstmt", &CodeCompiler::Compound},
        {"assignstmt", &CodeCompiler::Assign},
        {"callstmt", &CodeCompiler::CallStatement},
        {"ifstmt", &CodeCompiler::If},
        {"casestmt", &CodeCompiler::Case},
        {"whilestmt", &CodeCompiler::While},
        {"repeatstmt", &CodeCompiler::Repeat},
        {"dowhilestmt", &CodeCompiler::DoWhile},
        {"forstmt", &CodeCompiler::For},
        {"cforstmt", &CodeCompiler::CFor},
        {"trystmt", &CodeCompiler::Try},
        {"with", &CodeCompiler::With},
        {"break", &CodeCompiler::Break},
        {"continue", &CodeCompiler::Continue},
        {"exit", &CodeCompiler::Exit},
        {"delete", &CodeCompiler::Delete},
        {"var", &CodeCompiler::DeclareLocals},
        {"const", &CodeCompiler::DeclareConstant},
        // A used file would be read from disk; templates carry everything they need.
        {"uses", &CodeCompiler::Ignore},
    };
    for (const auto& [name, fn] : kStatements)
        if (SameText(tag, name))
            return fn;
    return nullptr;
}

void CodeCompiler::CompileStatement(const TfrxXMLItem& statement)
{
    At(statement, [&] {
        const StatementFn fn = StatementOf(statement.TagName());
        if (!fn)
            throw Exception(
                FormatMessage(scriptmsg::MalformedExpression, {PlaceOf(statement) + " (" + statement.TagName() + ")"}));
        // Only statements that execute get a Step. Its operand indexes FPositions, where the
        // statement's place is kept.
        const bool runs =
            fn != &CodeCompiler::Compound && fn != &CodeCompiler::Ignore && fn != &CodeCompiler::DeclareConstant;
        if (runs) {
            FOut.FPositions.push_back(PlaceOf(statement));
            Emit(Op::Step, static_cast<int>(FOut.FPositions.size()) - 1, 0, 0);
        }
        (this->*fn)(statement);
    });
}

void CodeCompiler::CompileStatements(const TfrxXMLItem& parent, int from, int to)
{
    // A negative to means through the last child.
    const int end = to < 0 ? parent.ChildCount() : to;
    for (int i = from; i < end; ++i)
        CompileStatement(parent.ChildAt(i));
}

void CodeCompiler::Finish()
{
    // Every jump recorded by Exit lands here, at the end of the routine's code, so call this once
    // the body is compiled.
    for (std::size_t at : FExits)
        PatchTo(at, Here());
    FExits.clear();
}

void CodeCompiler::Compound(const TfrxXMLItem& s)
{
    CompileStatements(s);
}

// designator := expression; a C-like compound assignment (a += b) has the
// operator between them.
void CodeCompiler::Assign(const TfrxXMLItem& s)
{
    // With two children they are target and value. With three, the middle one is the operator,
    // whose text attribute goes to CompoundValue.
    const TfrxXMLItem& target = s.ChildAt(0);
    const TfrxXMLItem& expr = s.ChildAt(s.ChildCount() - 1);
    const TfrxXMLItem* op = s.ChildCount() > 2 ? &s.ChildAt(1) : nullptr;
    Store(target, [&] { return op ? CompoundValue(target, op->GetAttr("text"), expr) : CompileValue(expr); });
}

// Whatever the call gives is dropped.
void CodeCompiler::CallStatement(const TfrxXMLItem& s)
{
    Designator(s.ChildAt(0));
    Emit(Op::Pop, 0, 0, -1);
}

void CodeCompiler::Condition(const TfrxXMLItem& expr)
{
    const StaticType t = CompileValue(expr);
    // Object and array conditions are refused at compile time; every other type passes, Variant
    // included.
    if (t.type == ScriptType::Object || t.type == ScriptType::Array)
        At(expr, [] { throw Exception(evalmsg::IncompatibleTypes); });
}

void CodeCompiler::If(const TfrxXMLItem& s)
{
    Condition(s.ChildAt(0));
    // The target is not known yet. It is patched to the else part, or to the end when there is
    // none.
    const std::size_t toElse = Emit(Op::BranchFalse, 0, 0, -1);
    if (const TfrxXMLItem* thenPart = ChildTagged(s, "thenstmt"))
        CompileStatements(*thenPart);
    const TfrxXMLItem* elsePart = ChildTagged(s, "elsestmt");
    if (!elsePart) {
        PatchTo(toElse, Here());
        return;
    }
    // With an else part, the then part ends by jumping over it.
    const std::size_t toEnd = Emit(Op::Jump, 0, 0, 0);
    PatchTo(toElse, Here());
    CompileStatements(*elsePart);
    PatchTo(toEnd, Here());
}

// The selector is kept in a slot of the frame and tested against each
// case's set in turn. Pascal and Basic run the first case that holds; C
// and JScript jump to it and run on until a break.
void CodeCompiler::Case(const TfrxXMLItem& s)
{
    const int selector = Hidden();
    // The selector is computed once, before any test, and stored as Variant.
    StoreLocal(selector, FLevel, ScriptType::Variant, [&] { return CompileValue(s.ChildAt(0)); });
    std::vector<const TfrxXMLItem*> cases;
    for (int i = 1; i < s.ChildCount(); ++i)
        if (IsTag(s.ChildAt(i), "caseselector"))
            cases.push_back(&s.ChildAt(i));
    const TfrxXMLItem* otherwise = ChildTagged(s, "elsestmt");
    // Child 0 of a case selector is its set of values; the remaining children are its statements.
    const auto test = [&](const TfrxXMLItem& c) {
        PushLocal(selector, FLevel);
        At(c, [&] { In({ScriptType::Variant}, SetConstructor(c.ChildAt(0))); });
    };
    // First-match mode: each failing test branches to the next test, and each body ends by jumping
    // past all of them. No Switch block is pushed, so a break in a body leaves the enclosing loop.
    if (!FSettings.rules.fallThroughSwitch) {
        std::vector<std::size_t> ends;
        for (const TfrxXMLItem* c : cases) {
            test(*c);
            const std::size_t next = Emit(Op::BranchFalse, 0, 0, -1);
            CompileStatements(*c, 1);
            ends.push_back(Emit(Op::Jump, 0, 0, 0));
            PatchTo(next, Here());
        }
        if (otherwise)
            CompileStatements(*otherwise);
        for (std::size_t at : ends)
            PatchTo(at, Here());
        return;
    }
    // Fall-through mode: all tests come first, each branching to its body, followed by a jump to
    // the default. The bodies follow in order, so one without a break runs into the next, and the
    // default part comes last.
    std::vector<std::size_t> bodies;
    for (const TfrxXMLItem* c : cases) {
        test(*c);
        bodies.push_back(Emit(Op::BranchTrue, 0, 0, -1));
    }
    const std::size_t toDefault = Emit(Op::Jump, 0, 0, 0);
    // Pushed only after the tests, so breaks in the bodies jump to the end of the default part.
    // Continue never records on a Switch block, hence the -1.
    FBlocks.push_back({Block::Kind::Switch, {}, {}, nullptr, FWith.size()});
    for (std::size_t k = 0; k < cases.size(); ++k) {
        PatchTo(bodies[k], Here());
        CompileStatements(*cases[k], 1);
    }
    PatchTo(toDefault, Here());
    if (otherwise)
        CompileStatements(*otherwise);
    Block b = PopBlock();
    CloseBlock(b, Here(), -1);
}

void CodeCompiler::PushLoop()
{
    // The with depth is kept for every block but is read only for try-finally blocks, in
    // LeaveBlocks.
    FBlocks.push_back({Block::Kind::Loop, {}, {}, nullptr, FWith.size()});
}

CodeCompiler::Block CodeCompiler::PopBlock()
{
    // The top block comes off before its targets are known; the caller patches its jumps through
    // CloseBlock.
    Block b = std::move(FBlocks.back());
    FBlocks.pop_back();
    return b;
}

void CodeCompiler::CloseBlock(Block& block, int breakTarget, int continueTarget)
{
    for (std::size_t at : block.breaks)
        PatchTo(at, breakTarget);
    for (std::size_t at : block.continues)
        PatchTo(at, continueTarget);
}

// while condition do statements
void CodeCompiler::While(const TfrxXMLItem& s)
{
    // continue goes back to the test at top, and break goes to just past the loop.
    const int top = Here();
    Condition(s.ChildAt(0));
    const std::size_t exit = Emit(Op::BranchFalse, 0, 0, -1);
    PushLoop();
    CompileStatements(s, 1);
    Emit(Op::Jump, top, 0, 0);
    Block b = PopBlock();
    PatchTo(exit, Here());
    CloseBlock(b, Here(), top);
}

// repeat statements until condition
void CodeCompiler::Repeat(const TfrxXMLItem& s)
{
    const int top = Here();
    PushLoop();
    // The last child is the condition; the children before it form the body.
    CompileStatements(s, 0, s.ChildCount() - 1);
    Block b = PopBlock();
    const int condition = Here();
    Condition(s.ChildAt(s.ChildCount() - 1));
    // Loops back while the condition is false. continue jumps to the condition rather than the
    // top, so the test still decides.
    Emit(Op::BranchFalse, top, 0, -1);
    CloseBlock(b, Here(), condition);
}

// do statement while (condition)
void CodeCompiler::DoWhile(const TfrxXMLItem& s)
{
    const int top = Here();
    PushLoop();
    CompileStatements(s, 0, s.ChildCount() - 1);
    Block b = PopBlock();
    const int condition = Here();
    Condition(s.ChildAt(s.ChildCount() - 1));
    // Unlike repeat, this loops back while the condition is true.
    Emit(Op::BranchTrue, top, 0, -1);
    CloseBlock(b, Here(), condition);
}

// for counter := first to|downto last [step n] do statements: the bounds
// and the step are computed once.
void CodeCompiler::For(const TfrxXMLItem& s)
{
    // Children are: counter, first value, an optional downto tag, last value, an optional step,
    // then the body.
    const TfrxXMLItem& counter = s.ChildAt(0);
    int i = 1;
    const TfrxXMLItem& first = s.ChildAt(i++);
    const bool down = IsTag(s.ChildAt(i), "downto");
    if (down)
        ++i;
    const TfrxXMLItem& last = s.ChildAt(i++);
    const TfrxXMLItem* step = i < s.ChildCount() && IsTag(s.ChildAt(i), "step") ? &s.ChildAt(i++) : nullptr;
    // The counter gets its first value before the limit and step are computed.
    StorePlain(counter, {}, [&] { return CompileValue(first); });
    const int limit = Hidden();
    StoreLocal(limit, FLevel, ScriptType::Variant, [&] { return CompileValue(last); });
    const int stepSlot = step ? Hidden() : -1;
    if (step)
        StoreLocal(stepSlot, FLevel, ScriptType::Variant, [&] { return CompileValue(step->ChildAt(0)); });
    // Without a step the constant is 1, or -1 for downto. An explicit step is added as written,
    // with or without downto.
    const auto pushStep = [&] {
        if (step)
            PushLocal(stepSlot, FLevel);
        else
            Constant(Value(std::int32_t{down ? -1 : 1}));
    };
    const int test = Here();
    First(counter, {});
    PushLocal(limit, FLevel);
    pushStep();
    // The test sees counter, limit and step on each pass; when it holds, BranchTrue leaves the
    // loop.
    Emit(Op::ForDone, 0, 0, -2);
    const std::size_t exit = Emit(Op::BranchTrue, 0, 0, -1);
    PushLoop();
    CompileStatements(s, i);
    Block b = PopBlock();
    // continue lands on the increment, so the counter still moves: for i := 5 downto 1 adds -1 on
    // each pass.
    const int next = Here();
    StorePlain(counter, {}, [&] {
        const StaticType t = First(counter, {});
        pushStep();
        Emit(Op::Binary, static_cast<int>(VarOp::Add), 0, -1);
        return t;
    });
    Emit(Op::Jump, test, 0, 0);
    PatchTo(exit, Here());
    CloseBlock(b, Here(), next);
}

// for (init; condition; step) statement
void CodeCompiler::CFor(const TfrxXMLItem& s)
{
    // Child 0 holds the initial statements, compiled once before the test.
    CompileStatements(s.ChildAt(0));
    int i = 1;
    // The condition is optional; without one the loop has no test of its own and leaves only by
    // break or exit.
    const TfrxXMLItem* condition = IsTag(s.ChildAt(i), "expr") ? &s.ChildAt(i++) : nullptr;
    const TfrxXMLItem& step = s.ChildAt(i++);
    const int test = Here();
    std::size_t exit = 0;
    if (condition) {
        Condition(*condition);
        exit = Emit(Op::BranchFalse, 0, 0, -1);
    }
    PushLoop();
    CompileStatements(s, i);
    Block b = PopBlock();
    const int next = Here();
    // The step statements run before each new test, and continue jumps here.
    CompileStatements(step);
    Emit(Op::Jump, test, 0, 0);
    if (condition)
        PatchTo(exit, Here());
    CloseBlock(b, Here(), next);
}

// try statements finally|except statements end
void CodeCompiler::Try(const TfrxXMLItem& s)
{
    // The last child is the handler part; all children before it are the protected statements.
    const TfrxXMLItem& handler = s.ChildAt(s.ChildCount() - 1);
    const bool isFinally = IsTag(handler, "finallystmt");
    // Its target is patched to the start of the handler part.
    const std::size_t enter = Emit(isFinally ? Op::TryFinally : Op::TryExcept, 0, 0, 0);
    FOut.FHasHandlers = true;
    FBlocks.push_back({isFinally ? Block::Kind::TryFinally : Block::Kind::TryExcept,
                       {},
                       {},
                       isFinally ? &handler : nullptr,
                       FWith.size()});
    CompileStatements(s, 0, s.ChildCount() - 1);
    // The try's block is removed before TryEnd, so the handler part compiles outside it. A break
    // there pops no handler of this try and runs no copy of this finally part.
    PopBlock();
    Emit(Op::TryEnd, 0, 0, 0);
    // On the normal path, control falls from TryEnd straight into the finally statements, which
    // end with EndFinally.
    if (isFinally) {
        PatchTo(enter, Here());
        CompileStatements(handler);
        Emit(Op::EndFinally, 0, 0, 0);
        return;
    }
    // On the normal path the except part is skipped.
    const std::size_t skip = Emit(Op::Jump, 0, 0, 0);
    PatchTo(enter, Here());
    CompileStatements(handler);
    PatchTo(skip, Here());
}

// with objects do statements: each object is computed once and kept in a
// slot; inside, the members of its class are names of their own.
void CodeCompiler::With(const TfrxXMLItem& s)
{
    const std::size_t depth = FWith.size();
    int i = 0;
    for (; i < s.ChildCount() && IsTag(s.ChildAt(i), "dsgn"); ++i) {
        const TfrxXMLItem& d = s.ChildAt(i);
        // Each leading dsgn child is an object evaluated once; its type must be Object or Variant.
        const StaticType t = DesignatorPart(d, d.ChildCount(), true);
        if (t.type != ScriptType::Object && t.type != ScriptType::Variant)
            At(d, [] { throw Exception(evalmsg::IncompatibleTypes); });
        const int slot = Hidden();
        Emit(Op::StoreLocal, slot, 0, -1);
        FWith.push_back({slot, t});
    }
    CompileStatements(s, i);
    // Dropping the entries ends the members' visibility after the body.
    FWith.resize(depth);
}

void CodeCompiler::LeaveBlocks(std::size_t depth)
{
    // From the innermost block down to depth, every try being left pops its handler, and each
    // finally part is compiled inline, once per jump that leaves it. A break inside a try-finally
    // inside a while gives PopHandler, a copy of the finally statements, then the jump.
    for (std::size_t k = FBlocks.size(); k-- > depth;) {
        const Block::Kind kind = FBlocks[k].kind;
        if (kind != Block::Kind::TryExcept && kind != Block::Kind::TryFinally)
            continue;
        Emit(Op::PopHandler, 0, 0, 0);
        if (kind != Block::Kind::TryFinally)
            continue;
        // The finally part runs here, among the blocks and with objects
        // around its try statement.
        const TfrxXMLItem& body = *FBlocks[k].finallyBody;
        const std::size_t withDepth = FBlocks[k].withDepth;
        std::vector<Block> inner(std::make_move_iterator(FBlocks.begin() + static_cast<std::ptrdiff_t>(k)),
                                 std::make_move_iterator(FBlocks.end()));
        // While the copy compiles, only the blocks and with objects outside the try are visible,
        // so a break or exit inside the finally part leaves from there. Both lists are restored
        // afterwards.
        FBlocks.resize(k);
        std::vector<WithEntry> withs(FWith.begin() + static_cast<std::ptrdiff_t>(withDepth), FWith.end());
        FWith.resize(withDepth);
        CompileStatements(body);
        FWith.insert(FWith.end(), withs.begin(), withs.end());
        FBlocks.insert(FBlocks.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
    }
}

void CodeCompiler::Break(const TfrxXMLItem&)
{
    // The innermost loop or switch takes the break, and any try blocks between it and here are
    // left first.
    for (std::size_t k = FBlocks.size(); k-- > 0;) {
        const Block::Kind kind = FBlocks[k].kind;
        if (kind == Block::Kind::Loop || kind == Block::Kind::Switch) {
            LeaveBlocks(k + 1);
            FBlocks[k].breaks.push_back(Emit(Op::Jump, 0, 0, 0));
            return;
        }
    }
    throw Exception(evalmsg::BreakOutsideLoop);
}

void CodeCompiler::Continue(const TfrxXMLItem&)
{
    for (std::size_t k = FBlocks.size(); k-- > 0;) {
        // continue ignores switch blocks and goes to the innermost loop. Outside any loop it
        // reports the same message as break.
        if (FBlocks[k].kind == Block::Kind::Loop) {
            LeaveBlocks(k + 1);
            FBlocks[k].continues.push_back(Emit(Op::Jump, 0, 0, 0));
            return;
        }
    }
    throw Exception(evalmsg::BreakOutsideLoop);
}

// exit, or return with the value a function gives back.
void CodeCompiler::Exit(const TfrxXMLItem& s)
{
    if (s.ChildCount() > 0) {
        const TfrxXMLItem& value = s.ChildAt(0);
        // A returned value is stored into the result slot, converted to the declared result type.
        // Without a result slot, it is computed and dropped.
        if (FRoutine->resultSlot >= 0) {
            StoreLocal(FRoutine->resultSlot, FLevel, FRoutine->decl.result, [&] { return CompileValue(value); });
        } else {
            CompileValue(value);
            Emit(Op::Pop, 0, 0, -1);
        }
    }
    // Every try block is left, then a jump is emitted that Finish patches to the routine's end.
    LeaveBlocks(0);
    FExits.push_back(Emit(Op::Jump, 0, 0, 0));
}

// Objects a script made live as long as the script; delete only evaluates.
void CodeCompiler::Delete(const TfrxXMLItem& s)
{
    Designator(s.ChildAt(0));
    Emit(Op::Pop, 0, 0, -1);
}

} // namespace orv
