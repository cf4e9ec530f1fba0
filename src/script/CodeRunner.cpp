// The stack machine that runs compiled code, the frames of routine calls,
// and the runtime's limits.
#include "script/ScriptRuntime.h"

#include "model/PropertyRegistry.h"
#include "platform/StringFormat.h"
#include "script/EvalMessages.h"
#include "script/ScriptLimits.h"
#include "script/ScriptScope.h"

#include <exception>

namespace orv {

namespace {

enum Comparison { cmpEq, cmpNe, cmpLt, cmpLe, cmpGt, cmpGe };

bool CompareHolds(int comparison, const Value& a, const Value& b)
{
    if (comparison == cmpEq)
        return VarSame(a, b);
    if (comparison == cmpNe)
        return !VarSame(a, b);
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

// Membership in an array whose Null elements join their neighbours into a
// range, or in the bits of a set's value.
bool InSet(const Value& v, const Value& set)
{
    if (set.IsNull() || set.IsEmpty())
        return false;
    if (set.IsInteger()) {
        const std::int64_t bit = VarToInt64(v);
        return bit >= 0 && bit < 32 && ((set.IntegerValue() >> bit) & 1) != 0;
    }
    if (set.Kind() != ValueKind::Array)
        throw Exception(evalmsg::InvalidVariantOp);
    const ValueArray& items = set.AsArray();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + 2 < items.size() && items[i + 1].IsNull()) {
            if (VarCompare(v, items[i]) != VarCompareResult::Less && VarCompare(v, items[i + 2]) != VarCompareResult::Greater)
                return true;
            i += 2;
        } else if (VarSame(v, items[i])) {
            return true;
        }
    }
    return false;
}

// The bits of a set given as its members ([fsBold, fsItalic], ranges included).
Value SetMask(const Value& v)
{
    if (v.Kind() != ValueKind::Array)
        return v;
    std::uint32_t mask = 0;
    const ValueArray& items = v.AsArray();
    const auto bit = [](const Value& m) {
        const std::int64_t b = VarToInt64(m);
        if (b < 0 || b >= 32)
            throw Exception(evalmsg::RangeError);
        return b;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + 2 < items.size() && items[i + 1].IsNull()) {
            for (std::int64_t b = bit(items[i]); b <= bit(items[i + 2]); ++b)
                mask |= 1u << b;
            i += 2;
        } else {
            mask |= 1u << bit(items[i]);
        }
    }
    return Value(static_cast<std::int32_t>(mask));
}

TObject& ObjectOf(const Value& v)
{
    TObject* o = VarToObject(v);
    if (!o)
        throw Exception(evalmsg::NilObject);
    return *o;
}

TPersistent& PersistentOf(const Value& v)
{
    auto* p = dynamic_cast<TPersistent*>(&ObjectOf(v));
    if (!p)
        throw Exception(evalmsg::InvalidVariantOp);
    return *p;
}

[[noreturn]] void Undeclared(const std::string& name)
{
    throw Exception(Format(evalmsg::UndeclaredIdentifier, {name}));
}

const ScriptProperty& DefaultProperty(TObject& object)
{
    auto* p = dynamic_cast<TPersistent*>(&object);
    const ScriptProperty* d = p ? FindDefaultScriptProperty(p->ClassInfo()) : nullptr;
    if (!d)
        throw Exception(evalmsg::InvalidVariantOp);
    return *d;
}

std::size_t ElementIndex(const Value& index, std::size_t size)
{
    const std::int64_t i = VarToInt64(index);
    if (i < 0 || i >= static_cast<std::int64_t>(size))
        throw Exception(evalmsg::RangeError);
    return static_cast<std::size_t>(i);
}

// An element of an array (arrays of arrays take one index per level), a
// character of a text (from 1), or what an object's default property gives.
Value IndexValue(const Value& target, std::span<const Value> indexes)
{
    if (target.Kind() == ValueKind::Object)
        return DefaultProperty(ObjectOf(target)).get(ObjectOf(target), indexes);
    if (IsTextKind(target.Kind()) && indexes.size() == 1) {
        const std::string s = VarToStr(target);
        const std::int64_t i = VarToInt64(indexes[0]);
        if (i < 1 || i > static_cast<std::int64_t>(s.size()))
            throw Exception(evalmsg::RangeError);
        return Value(std::string(1, s[static_cast<std::size_t>(i - 1)]));
    }
    const Value* v = &target;
    for (const Value& index : indexes) {
        if (v->Kind() != ValueKind::Array)
            throw Exception(evalmsg::InvalidVariantOp);
        v = &v->AsArray()[ElementIndex(index, v->AsArray().size())];
    }
    return *v;
}

// The same places as IndexValue, written.
void SetElement(Value& target, std::span<const Value> indexes, Value value)
{
    if (target.Kind() == ValueKind::Object) {
        const ScriptProperty& d = DefaultProperty(ObjectOf(target));
        if (!d.set)
            throw Exception(evalmsg::NotAssignable);
        d.set(ObjectOf(target), indexes, value);
        return;
    }
    if (IsTextKind(target.Kind()) && indexes.size() == 1) {
        std::string s = VarToStr(target);
        const std::int64_t i = VarToInt64(indexes[0]);
        const std::string c = VarToStr(value);
        if (i < 1 || i > static_cast<std::int64_t>(s.size()) || c.empty())
            throw Exception(evalmsg::RangeError);
        s[static_cast<std::size_t>(i - 1)] = c[0];
        target = Value(std::move(s));
        return;
    }
    Value* v = &target;
    for (const Value& index : indexes) {
        if (v->Kind() != ValueKind::Array)
            throw Exception(evalmsg::InvalidVariantOp);
        v = &v->AsArray()[ElementIndex(index, v->AsArray().size())];
    }
    *v = std::move(value);
}

// A member found by name on an object whose class was not known when the
// code compiled: a published property, a run-time property or a method.
Value CallMember(TObject& object, const std::string& name, std::span<Value> args)
{
    auto* p = dynamic_cast<TPersistent*>(&object);
    if (!p)
        throw Exception(evalmsg::InvalidVariantOp);
    const TClassInfo& cls = p->ClassInfo();
    if (const TPropInfo* prop = cls.FindProperty(name)) {
        const Value v = prop->GetValue(*p);
        return args.empty() ? v : IndexValue(v, args);
    }
    if (const ScriptProperty* sp = FindScriptProperty(cls, name)) {
        if (sp->indexCount == args.size())
            return sp->get(object, args);
        return IndexValue(sp->get(object, {}), args);
    }
    if (const ScriptMethod* m = FindScriptMethod(cls, name)) {
        if (args.size() < m->decl.MinArgs())
            throw Exception(evalmsg::NotEnoughParams);
        if (args.size() > m->decl.MaxArgs())
            throw Exception(evalmsg::TooManyParams);
        std::vector<Value> all(args.begin(), args.end());
        for (std::size_t k = all.size(); k < m->decl.params.size(); ++k)
            all.push_back(m->decl.params[k].defaultValue);
        CallArgs a{std::span<Value>(all)};
        return m->impl(object, a);
    }
    Undeclared(name);
}

void SetMember(TObject& object, const std::string& name, const Value& value)
{
    auto* p = dynamic_cast<TPersistent*>(&object);
    if (!p)
        throw Exception(evalmsg::InvalidVariantOp);
    if (const TPropInfo* prop = p->ClassInfo().FindProperty(name)) {
        prop->SetValue(*p, prop->Kind() == TPropKind::Set ? SetMask(value) : value);
        return;
    }
    if (const ScriptProperty* sp = FindScriptProperty(p->ClassInfo(), name); sp && sp->indexCount == 0) {
        if (!sp->set)
            throw Exception(evalmsg::NotAssignable);
        sp->set(object, {}, value);
        return;
    }
    Undeclared(name);
}

struct Handler {
    std::size_t target;
    bool isFinally;
    std::size_t pending;  // failures waiting at the end of finally parts when it began
};

} // namespace

class CodeRunner {
public:
    CodeRunner(const CompiledCode& code, ScriptFrame* frame) : FCode(code), FFrame(frame)
    {
        FStack.reserve(code.FMaxStack + 1);
    }

    Value Run()
    {
        if (!FCode.FHasHandlers) {
            Guarded(0);
        } else {
            std::size_t pc = 0;
            while (!Protected(pc)) {
            }
        }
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
            NotePlace();
            throw;
        } catch (const std::exception& e) {
            if (FHandlers.empty()) {
                NotePlace();
                throw;
            }
            const Handler h = FHandlers.back();
            FHandlers.pop_back();
            FStack.clear();
            FPending.resize(h.pending);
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
        if (FFrame && FFrame->statement >= 0 && FCode.FRuntime)
            FCode.FRuntime->NoteErrorPlace(FCode.FPositions[static_cast<std::size_t>(FFrame->statement)]);
    }

    std::span<Value> Top(std::size_t n) { return std::span<Value>(FStack.data() + FStack.size() - n, n); }
    void Drop(std::size_t n) { FStack.resize(FStack.size() - n); }
    Value& Below(std::size_t distance) { return FStack[FStack.size() - 1 - distance]; }

    ScriptFrame& Linked(int links)
    {
        ScriptFrame* f = FFrame;
        for (int i = 0; i < links; ++i)
            f = f->outer;
        return *f;
    }
    void StoreInFrame(int slot, int links, Value v)
    {
        ScriptFrame& f = Linked(links);
        const auto i = static_cast<std::size_t>(slot);
        f.locals[i] = ConvertForStore(v, f.routine->localTypes[i]);
    }
    ScriptObjectPool& Pool() { return FCode.FRuntime ? FCode.FRuntime->Objects() : OrphanObjects(); }

    // A jump back is a turn of a loop: it counts as a step.
    void JumpTo(std::size_t& pc, int target)
    {
        if (static_cast<std::size_t>(target) <= pc)
            FCode.FRuntime->Step();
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
            if (ref.isComponent && !obj)
                throw Exception(Format(evalmsg::ObjectGone, {ref.name}));
            FStack.push_back(Value(obj));
            break;
        }
        case Op::GetProp:
            FStack.back() = At(FCode.FProps, in.a)->GetValue(PersistentOf(FStack.back()));
            break;
        case Op::GetPropObject: {
            const TPropInfo* p = At(FCode.FProps, in.a);
            TPersistent& obj = PersistentOf(FStack.back());
            TObject* list = p->Kind() == TPropKind::StringList ? static_cast<TObject*>(&Pool().ListOf(p->Strings(obj)))
                                                                : &p->WideStringsObject(obj);
            FStack.back() = Value(list);
            break;
        }
        case Op::GetScriptProp: {
            TObject& obj = ObjectOf(Below(n));
            Value r = At(FCode.FScriptProps, in.a)->get(obj, Top(n));
            Drop(n);
            FStack.back() = std::move(r);
            break;
        }
        case Op::CallMember: {
            Value r = CallMember(ObjectOf(Below(n)), At(FCode.FNames, in.a), Top(n));
            Drop(n);
            FStack.back() = std::move(r);
            break;
        }
        case Op::CallMethod: {
            CallArgs args(Top(n));
            Value r = At(FCode.FMethods, in.a)->impl(ObjectOf(Below(n)), args);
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
            if (!in.c)
                Drop(n);
            FStack.push_back(std::move(r));
            break;
        }
        case Op::CallMacro: {
            CallArgs args{std::span<const std::string>(At(FCode.FTexts, in.b))};
            FStack.push_back(At(FCode.FFunctions, in.a)->impl(args));
            break;
        }
        case Op::CallRoutine: {
            Value r = At(FCode.FRoutines, in.a)->Invoke(Top(n), FFrame);
            if (!in.c)
                Drop(n);
            FStack.push_back(std::move(r));
            break;
        }
        case Op::Construct: {
            CallArgs args(Top(n));
            TObject* made = At(FCode.FConstructors, in.a)->impl(args, Pool());
            Drop(n);
            FStack.push_back(Value(made));
            break;
        }
        case Op::Binary: {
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
        case Op::MakeArray: {
            ValueArray items(Top(n).begin(), Top(n).end());
            Drop(n);
            FStack.push_back(Value(std::move(items)));
            break;
        }
        case Op::Step:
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
            const bool v = VarToBool(FStack.back());
            Drop(1);
            if (v == (in.op == Op::BranchTrue))
                JumpTo(pc, in.a);
            break;
        }
        case Op::Slide: {
            Value r = std::move(FStack.back());
            Drop(n + 1);
            FStack.push_back(std::move(r));
            break;
        }
        case Op::ForDone: {
            const bool up = VarToFloat(FStack.back()) >= 0;
            const VarCompareResult c = VarCompare(Below(2), Below(1));
            Drop(2);
            FStack.back() = Value(up ? c == VarCompareResult::Greater : c == VarCompareResult::Less);
            break;
        }
        case Op::TryExcept:
        case Op::TryFinally:
            FHandlers.push_back({static_cast<std::size_t>(in.a), in.op == Op::TryFinally, FPending.size()});
            break;
        case Op::TryEnd: {
            const bool isFinally = FHandlers.back().isFinally;
            FHandlers.pop_back();
            if (isFinally)
                FPending.push_back(nullptr);
            break;
        }
        case Op::PopHandler:
            FHandlers.pop_back();
            break;
        case Op::EndFinally: {
            std::exception_ptr pending = FPending.back();
            FPending.pop_back();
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
        v->value = ConvertForStore(FStack.back(), v->type);
        Drop(1);
        break;
    }
    case Op::StoreLocal:
        StoreInFrame(in.a, in.c, std::move(FStack.back()));
        Drop(1);
        break;
    case Op::StoreIndexedVar:
        SetElement(At(FCode.FVariables, in.a)->value, Top(n + 1).first(n), std::move(FStack.back()));
        Drop(n + 1);
        break;
    case Op::StoreIndexedLocal:
        SetElement(Linked(in.c).locals[in.a], Top(n + 1).first(n), std::move(FStack.back()));
        Drop(n + 1);
        break;
    case Op::SetProp: {
        const TPropInfo* p = At(FCode.FProps, in.a);
        p->SetValue(PersistentOf(Below(1)), p->Kind() == TPropKind::Set ? SetMask(FStack.back()) : FStack.back());
        Drop(2);
        break;
    }
    case Op::SetScriptProp: {
        const ScriptProperty* p = At(FCode.FScriptProps, in.a);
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
        v->value = ConvertForStore(Below(n), v->type);
        break;
    }
    case Op::WriteBackLocal:
        StoreInFrame(in.a, in.c, Below(n));
        break;
    default:
        break;
    }
}

Value CompiledCode::Run() const { return CodeRunner(*this, nullptr).Run(); }

void CompiledCode::Run(ScriptFrame& frame) const { CodeRunner(*this, &frame).Run(); }

// --- routines ---

Value ScriptRoutine::Invoke(std::span<Value> args, ScriptFrame* caller) const
{
    const ScriptRuntime::CallGuard guard(*runtime);
    std::vector<Value> locals(localInit);
    const std::size_t given = std::min(args.size(), decl.params.size());
    for (std::size_t i = 0; i < decl.params.size(); ++i) {
        if (i < given)
            locals[i] = ConvertForStore(args[i], localTypes[i]);
        else if (decl.params[i].hasDefault)
            locals[i] = decl.params[i].defaultValue;
    }
    // The frame of the routine this one is declared in, found along the caller's.
    ScriptFrame* outer = caller;
    while (outer && outer->routine->level >= level)
        outer = outer->outer;
    ScriptFrame frame{locals.data(), level > 1 ? outer : nullptr, this};
    try {
        code.Run(frame);
    } catch (const EScriptStopped&) {
        if (!guard.Outermost())
            throw;
        return Value();
    }
    for (std::size_t i = 0; i < given; ++i)
        if (decl.params[i].byRef)
            args[i] = locals[i];
    return resultSlot >= 0 ? std::move(locals[static_cast<std::size_t>(resultSlot)]) : Value();
}

Value ConvertForStore(const Value& value, ScriptType type)
{
    switch (type) {
    case ScriptType::Integer:
        return value.IsInteger() ? value : MakeInteger(VarToInt64(value));
    case ScriptType::Float: {
        const ValueKind k = value.Kind();
        return k == ValueKind::Double || k == ValueKind::Currency || k == ValueKind::DateTime ? value
                                                                                               : Value(VarToFloat(value));
    }
    case ScriptType::Boolean:
        return value.Kind() == ValueKind::Boolean ? value : Value(VarToBool(value));
    case ScriptType::Char:
    case ScriptType::String:
        return IsTextKind(value.Kind()) ? value : Value(VarToStr(value));
    case ScriptType::Object:
        return value.IsNull() || value.IsEmpty() ? Value(static_cast<TObject*>(nullptr)) : Value(VarToObject(value));
    default:
        return value;
    }
}

// --- the runtime ---

ScriptRuntime::ScriptRuntime() : FStepLimit(kDefaultScriptStepLimit), FStepsLeft(kDefaultScriptStepLimit) {}

void ScriptRuntime::SetStepLimit(long long limit)
{
    FStepLimit = limit;
    FStepsLeft = FStopped ? -1 : limit;
}

void ScriptRuntime::Stop()
{
    FStopped = true;
    FStepsLeft = -1;
}

void ScriptRuntime::StepFault()
{
    FStepsLeft = -1;
    if (FStopped)
        throw EScriptStopped("");
    throw EScriptAbort(Format(evalmsg::StepLimitReached, {static_cast<std::int64_t>(FStepLimit)}));
}

ScriptRuntime::CallGuard::CallGuard(ScriptRuntime& runtime) : FRuntime(runtime)
{
    if (++FRuntime.FDepth > kMaxCallDepth) {
        --FRuntime.FDepth;
        throw EScriptAbort(Format(evalmsg::CallsTooDeep, {kMaxCallDepth}));
    }
}

void ScriptRuntime::BindExceptionVariables(ScriptVariable* message, ScriptVariable* className)
{
    FExceptionMessage = message;
    FExceptionClassName = className;
}

void ScriptRuntime::Caught(const std::exception& e)
{
    if (FExceptionMessage)
        FExceptionMessage->value = Value(std::string(e.what()));
    if (FExceptionClassName)
        FExceptionClassName->value = Value(ExceptionClassName(e));
}

ScriptObjectPool& OrphanObjects()
{
    static ScriptObjectPool pool;
    return pool;
}

} // namespace orv
