// The stack machine that runs compiled code.
#include "script/ScriptRuntime.h"

#include "core/PropertyRegistry.h"
#include "platform/MessageText.h"
#include "script/EvalMessages.h"
#include "script/RunnerAccess.h"
#include "script/ScriptScope.h"

#include <exception>

namespace orv {

namespace {

// The `a` operand of Op::Compare arrives here as an int; CompareHolds treats any value that is not
// one of the first five like cmpGe.
enum Comparison { cmpEq, cmpNe, cmpLt, cmpLe, cmpGt, cmpGe };

bool CompareHolds(int comparison, const Value& a, const Value& b)
{
    if (comparison == cmpEq)
        return VarSame(a, b);
    if (comparison == cmpNe)
        return !VarSame(a, b);
    // Equality goes through VarSame and ordering through VarCompare. Le and Ge are written as "not
    // the opposite strict result", so any result other than Less or Greater (such as equal) makes
    // both of them hold.
    const VarCompareResult c = VarCompare(a, b);
    switch (comparison) {
    case cmpLt:
        return c == VarCompareResult::Less;
    case cmpLe:
        return c != VarCompareResult::Greater;
    case cmpGt:
        return c == VarCompareResult::Greater;
    default:
        return c != VarCompareResult::Less;
    }
}

// One entry for each protected block that has begun and not yet ended. `target` is the instruction
// the handler code starts at.
struct Handler {
    std::size_t target;
    bool isFinally;
    // Catching a failure shrinks FPending back to this size, which drops the entries that inner
    // finally parts queued after this block began.
    std::size_t pending; // failures waiting at the end of finally parts when it began
};

} // namespace

class CodeRunner {
public:
    CodeRunner(const CompiledCode& code, ScriptFrame* frame) : FCode(code), FFrame(frame)
    {
        // Capacity is reserved up front so that push_back does not reallocate while the depth
        // stays within the compiler's counted maximum. Spans from Top and references from Below
        // therefore stay valid during an instruction.
        FStack.reserve(code.FMaxStack + 1);
    }

    Value Run()
    {
        // Code without try blocks runs in one pass. Otherwise each caught failure ends Protected
        // with `pc` set to a handler, and the loop resumes execution there until the code runs to
        // its end.
        if (!FCode.FHasHandlers) {
            Guarded(0);
        } else {
            std::size_t pc = 0;
            while (!Protected(pc)) {
            }
        }
        // The result is whatever value is left on top of the stack, or an empty Value when nothing
        // is left; it is moved out because the runner is a temporary.
        return FStack.empty() ? Value() : std::move(FStack.back());
    }

private:
    using Op = CompiledCode::Op;

    // Runs from `pc` to the end; true when it got there, false when a
    // protected block caught a failure and `pc` is its handler.
    bool Protected(std::size_t& pc)
    {
        try {
            Execute(pc);
            return true;
        } catch (const EScriptAbort&) {
            // A script abort is never handled by the script's own try blocks: it records its place
            // and always propagates.
            NotePlace();
            throw;
        } catch (const std::exception& e) {
            // Only std::exception failures reach the script's handlers, and only while a protected
            // block is open.
            if (FHandlers.empty()) {
                NotePlace();
                throw;
            }
            const Handler h = FHandlers.back();
            FHandlers.pop_back();
            // Handler code starts from an empty stack: every operand pushed inside the protected
            // part is discarded.
            FStack.clear();
            FPending.resize(h.pending);
            // A finally part keeps the failure queued so that EndFinally rethrows it after the
            // finally code has run. An except part consumes the failure: it clears the recorded
            // place and passes the exception to the runtime's Caught.
            if (h.isFinally) {
                NotePlace();
                FPending.push_back(std::current_exception());
            } else {
                FCode.FRuntime->ClearErrorPlace();
                FCode.FRuntime->Caught(e);
            }
            pc = h.target;
            return false;
        }
    }

    // Used when the code has no handlers; it notes the place for any failure and then rethrows it
    // unchanged.
    void Guarded(std::size_t pc)
    {
        try {
            Execute(pc);
        } catch (...) {
            NotePlace();
            throw;
        }
    }

    void NotePlace()
    {
        // A place is recorded only when there is a frame, a runtime, and a statement index that
        // Op::Step has set; that index selects an entry of FPositions.
        if (FFrame && FFrame->statement >= 0 && FCode.FRuntime)
            FCode.FRuntime->NoteErrorPlace(FCode.FPositions[static_cast<std::size_t>(FFrame->statement)]);
    }

    // The last `n` values in push order, so the first argument is the deepest. Below(0) is the top
    // value, and Below(n) is the value just under `n` arguments.
    std::span<Value> Top(std::size_t n) { return std::span<Value>(FStack.data() + FStack.size() - n, n); }
    void Drop(std::size_t n) { FStack.resize(FStack.size() - n); }
    Value& Below(std::size_t distance) { return FStack[FStack.size() - 1 - distance]; }

    ScriptFrame& Linked(int links)
    {
        // Follows `outer` exactly `links` times: 0 means this frame, 1 the enclosing routine's
        // frame, and so on. The chain must be at least that long.
        ScriptFrame* f = FFrame;
        for (int i = 0; i < links; ++i)
            f = f->outer;
        return *f;
    }
    void StoreInFrame(int slot, int links, Value v)
    {
        ScriptFrame& f = Linked(links);
        const auto i = static_cast<std::size_t>(slot);
        // The value is converted to the type and class that the frame's routine declared for this
        // slot before it is stored.
        f.locals[i] = ConvertForStore(v, f.routine->localTypes[i], f.routine->localClasses[i]);
    }
    // Objects made without a runtime go into OrphanObjects.
    ScriptObjectPool& Pool() { return FCode.FRuntime ? FCode.FRuntime->Objects() : OrphanObjects(); }

    // A jump back is a turn of a loop: it counts as a step.
    void JumpTo(std::size_t& pc, int target)
    {
        // A target at or before the current instruction is a backward jump, so it is counted as a
        // runtime step.
        if (static_cast<std::size_t>(target) <= pc)
            FCode.FRuntime->Step();
        // Set one short because the loop's ++pc follows: for a jump to 5, pc becomes 4 and
        // instruction 5 runs next.
        pc = static_cast<std::size_t>(target) - 1;
    }

    template <class T>
    const T& At(const std::vector<T>& pool, int i) const
    {
        return pool[static_cast<std::size_t>(i)];
    }

    void Execute(std::size_t pc);
    void ExecuteStore(const CompiledCode::Instr& in);

    const CompiledCode& FCode;
    ScriptFrame* FFrame;
    std::vector<Value> FStack;
    std::vector<Handler> FHandlers;
    std::vector<std::exception_ptr> FPending;
};

void CodeRunner::Execute(std::size_t pc)
{
    const std::vector<CompiledCode::Instr>& code = FCode.FCode;
    for (; pc < code.size(); ++pc) {
        const CompiledCode::Instr& in = code[pc];
        // For most ops `b` is an operand count, `a` indexes one of the compiled pools, and `c` is
        // either a frame-link count or a keep-arguments flag.
        const auto n = static_cast<std::size_t>(in.b);
        switch (in.op) {
        case Op::PushConst:
            FStack.push_back(At(FCode.FConstants, in.a));
            break;
        case Op::PushVar:
            FStack.push_back(At(FCode.FVariables, in.a)->value);
            break;
        case Op::PushLocal:
            FStack.push_back(Linked(in.c).locals[in.a]);
            break;
        case Op::PushObject: {
            const CompiledCode::ObjectRef& ref = At(FCode.FObjects, in.a);
            TObject* obj = ref.isComponent ? ref.component.Get() : ref.object;
            // A component reference can lose its object while the code still exists, and that is
            // reported as ObjectGone. A plain object reference is pushed as it is, even when it is
            // null.
            if (ref.isComponent && !obj)
                throw Exception(FormatMessage(evalmsg::ObjectGone, {ref.name}));
            FStack.push_back(Value(obj));
            break;
        }
        case Op::GetProp:
            FStack.back() = At(FCode.FProps, in.a)->GetValue(PersistentOf(FStack.back()));
            break;
        case Op::GetPropObject: {
            const TPropInfo* p = At(FCode.FProps, in.a);
            TPersistent& obj = PersistentOf(FStack.back());
            // A string list property is handed to scripts as a list object that the pool gives out
            // for its strings. Any other list property yields its wide-strings object.
            TObject* list = p->Kind() == TPropKind::StringList ? static_cast<TObject*>(&Pool().ListOf(p->Strings(obj)))
                                                               : &p->WideStringsObject(obj);
            FStack.back() = Value(list);
            break;
        }
        case Op::GetScriptProp: {
            // Stack layout: the object, then `n` indexes. The result replaces the object, and with
            // n == 0 Below(0) is the object itself.
            TObject& obj = ObjectOf(Below(n));
            Value r = At(FCode.FScriptProps, in.a)->get(obj, Top(n));
            Drop(n);
            FStack.back() = std::move(r);
            break;
        }
        case Op::CallMember: {
            // The member is looked up by name on the object's actual class at run time.
            Value r = CallMember(ObjectOf(Below(n)), At(FCode.FNames, in.a), Top(n));
            Drop(n);
            FStack.back() = std::move(r);
            break;
        }
        case Op::CallMethod: {
            CallArgs args(Top(n));
            Value r = At(FCode.FMethods, in.a)->impl(ObjectOf(Below(n)), args);
            // With `c` set, the object and the arguments stay below the result so that WriteBack
            // ops can read the arguments; a later Slide removes them.
            if (in.c) {
                FStack.push_back(std::move(r));
            } else {
                Drop(n);
                FStack.back() = std::move(r);
            }
            break;
        }
        case Op::Index: {
            Value r = IndexValue(Below(n), Top(n));
            Drop(n);
            FStack.back() = std::move(r);
            break;
        }
        case Op::Call: {
            CallArgs args(Top(n));
            Value r = At(FCode.FFunctions, in.a)->impl(args);
            // Unlike CallMethod there is no object below the arguments, so the result is pushed
            // rather than written over one.
            if (!in.c)
                Drop(n);
            FStack.push_back(std::move(r));
            break;
        }
        case Op::CallMacro: {
            // For macros `b` indexes FTexts and is not a count: the arguments are the source texts
            // of the argument expressions, and nothing is popped.
            CallArgs args{std::span<const std::string>(At(FCode.FTexts, in.b))};
            FStack.push_back(At(FCode.FFunctions, in.a)->impl(args));
            break;
        }
        case Op::CallRoutine: {
            // The current frame is passed along, which lets the routine's frame reach outer locals
            // through Linked.
            Value r = At(FCode.FRoutines, in.a)->Invoke(Top(n), FFrame);
            if (!in.c)
                Drop(n);
            FStack.push_back(std::move(r));
            break;
        }
        case Op::Construct: {
            CallArgs args(Top(n));
            TObject* made = At(FCode.FConstructors, in.a)->impl(args, Pool());
            // A constructor never keeps its arguments: they are always replaced by the new object.
            Drop(n);
            FStack.push_back(Value(made));
            break;
        }
        case Op::Binary: {
            // The left operand is the deeper of the two.
            Value r = VarBinary(static_cast<VarOp>(in.a), Below(1), FStack.back());
            Drop(1);
            FStack.back() = std::move(r);
            break;
        }
        case Op::Compare: {
            const bool r = CompareHolds(in.a, Below(1), FStack.back());
            Drop(1);
            FStack.back() = Value(r);
            break;
        }
        case Op::Not:
            FStack.back() = VarNot(FStack.back());
            break;
        case Op::Negate:
            FStack.back() = VarNegate(FStack.back());
            break;
        case Op::JumpIfFalse:
        case Op::JumpIfTrue: {
            const Value& v = FStack.back();
            // These ops only peek at the top value and never pop it. They jump only when it really
            // is a Boolean equal to the op's sense and the target is not negative. These jumps are
            // not counted as steps.
            if (in.a >= 0 && v.Kind() == ValueKind::Boolean && v.AsBoolean() == (in.op == Op::JumpIfTrue))
                pc = static_cast<std::size_t>(in.a) - 1;
            break;
        }
        case Op::In: {
            const bool r = InSet(Below(1), FStack.back());
            Drop(1);
            FStack.back() = Value(r);
            break;
        }
        case Op::IsClass: {
            auto* p = dynamic_cast<TPersistent*>(VarToObject(FStack.back()));
            FStack.back() = Value(p != nullptr && p->InheritsFrom(*At(FCode.FClasses, in.a)));
            break;
        }
        case Op::CheckClass: {
            FStack.back() = ConvertForStore(FStack.back(), ScriptType::Object, At(FCode.FClasses, in.a));
            break;
        }
        case Op::MakeArray: {
            ValueArray items(Top(n).begin(), Top(n).end());
            Drop(n);
            FStack.push_back(Value(std::move(items)));
            break;
        }
        case Op::Step:
            // Records which statement is running, which NotePlace uses to locate failures, and
            // counts one step.
            FFrame->statement = in.a;
            FCode.FRuntime->Step();
            break;
        case Op::Pop:
            Drop(1);
            break;
        case Op::Jump:
            JumpTo(pc, in.a);
            break;
        case Op::BranchFalse:
        case Op::BranchTrue: {
            // Unlike JumpIfTrue and JumpIfFalse, the condition is popped and converted with
            // VarToBool.
            const bool v = VarToBool(FStack.back());
            Drop(1);
            if (v == (in.op == Op::BranchTrue))
                JumpTo(pc, in.a);
            break;
        }
        case Op::Slide: {
            // Keeps the top value and removes the `n` values below it: with n = 2, [x, a1, a2, r]
            // becomes [x, r].
            Value r = std::move(FStack.back());
            Drop(n + 1);
            FStack.push_back(std::move(r));
            break;
        }
        case Op::ForDone: {
            // The top value is the step, and its sign picks the direction. The value three down is
            // compared with the one just below the step, and all three are replaced by the result.
            // Counting up from 11 to a limit of 10 gives Greater, which is true, so the loop is
            // done.
            const bool up = VarToFloat(FStack.back()) >= 0;
            const VarCompareResult c = VarCompare(Below(2), Below(1));
            Drop(2);
            FStack.back() = Value(up ? c == VarCompareResult::Greater : c == VarCompareResult::Less);
            break;
        }
        case Op::TryExcept:
        case Op::TryFinally:
            // Records the current FPending size so that a failure caught by this block can discard
            // whatever inner finally parts left queued.
            FHandlers.push_back({static_cast<std::size_t>(in.a), in.op == Op::TryFinally, FPending.size()});
            break;
        case Op::TryEnd: {
            const bool isFinally = FHandlers.back().isFinally;
            FHandlers.pop_back();
            // A normal exit from a finally-protected part queues a null entry, so the EndFinally
            // that follows pops a slot and finds no failure to rethrow.
            if (isFinally)
                FPending.push_back(nullptr);
            break;
        }
        case Op::PopHandler:
            // Removes the innermost handler without queuing anything for an EndFinally.
            FHandlers.pop_back();
            break;
        case Op::EndFinally: {
            std::exception_ptr pending = FPending.back();
            FPending.pop_back();
            // A rethrown failure leaves Execute and goes back through Protected, so it reaches the
            // next outer handler, if there is one.
            if (pending)
                std::rethrow_exception(pending);
            break;
        }
        default:
            ExecuteStore(in);
            break;
        }
    }
}

void CodeRunner::ExecuteStore(const CompiledCode::Instr& in)
{
    const auto n = static_cast<std::size_t>(in.b);
    switch (in.op) {
    case Op::StoreVar: {
        ScriptVariable* v = At(FCode.FVariables, in.a);
        // The value is converted to the variable's declared type and class before it is stored.
        v->value = ConvertForStore(FStack.back(), v->type, v->cls);
        Drop(1);
        break;
    }
    case Op::StoreLocal:
        // The top value is moved out and then dropped; the moved-from slot is only discarded.
        StoreInFrame(in.a, in.c, std::move(FStack.back()));
        Drop(1);
        break;
    case Op::StoreIndexedVar:
        // Layout: the indexes, then the new value. Top(n + 1).first(n) are the indexes, and all n
        // + 1 values are dropped.
        SetElement(At(FCode.FVariables, in.a)->value, Top(n + 1).first(n), std::move(FStack.back()));
        Drop(n + 1);
        break;
    case Op::StoreIndexedLocal:
        SetElement(Linked(in.c).locals[in.a], Top(n + 1).first(n), std::move(FStack.back()));
        Drop(n + 1);
        break;
    case Op::SetProp: {
        const TPropInfo* p = At(FCode.FProps, in.a);
        // Layout: the object, then the value. A set-kind property takes the value's SetMask rather
        // than the value itself.
        p->SetValue(PersistentOf(Below(1)), p->Kind() == TPropKind::Set ? SetMask(FStack.back()) : FStack.back());
        Drop(2);
        break;
    }
    case Op::SetScriptProp: {
        const ScriptProperty* p = At(FCode.FScriptProps, in.a);
        // Layout: the object, `n` indexes, then the value, which is why n + 2 values are dropped.
        p->set(ObjectOf(Below(n + 1)), Top(n + 1).first(n), FStack.back());
        Drop(n + 2);
        break;
    }
    case Op::SetMember:
        SetMember(ObjectOf(Below(1)), At(FCode.FNames, in.a), FStack.back());
        Drop(2);
        break;
    case Op::SetIndex:
        SetElement(Below(n + 1), Top(n + 1).first(n), std::move(FStack.back()));
        Drop(n + 2);
        break;
    case Op::WriteBackVar: {
        ScriptVariable* v = At(FCode.FVariables, in.a);
        // Below(n) is the argument that was kept for this parameter, counted from the result on
        // top. With three parameters and a result r on [a0, a1, a2, r], n = 3 reaches a0. Nothing
        // is popped; a later Slide removes it.
        v->value = ConvertForStore(Below(n), v->type, v->cls);
        break;
    }
    case Op::WriteBackLocal:
        StoreInFrame(in.a, in.c, Below(n));
        break;
    // Ops that neither switch knows are ignored.
    default:
        break;
    }
}

Value CompiledCode::Run() const
{
    // Without a frame, NotePlace records nothing and Linked(0) has no frame to return.
    return CodeRunner(*this, nullptr).Run();
}

void CompiledCode::Run(ScriptFrame& frame) const
{
    // With a frame, the value left on the stack is discarded.
    CodeRunner(*this, &frame).Run();
}

} // namespace orv
