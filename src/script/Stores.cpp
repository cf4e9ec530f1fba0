// The compiler's stores: what an assignment, a for counter or an
// initialisation writes into, from a plain variable to an indexed property
// of an object.
#include "script/CodeCompiler.h"

#include "core/PropertyRegistry.h"
#include "xml/XmlItem.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "script/EvalMessages.h"
#include "script/ScriptClasses.h"
#include "script/ScriptRuntime.h"

namespace orv {

using namespace compiler;

void CodeCompiler::CheckAssignable(ScriptType target, ScriptType value)
{
    if (!Compatible(target, value))
        Incompatible();
}

// Compiles a store into designator d. value compiles the right-hand side and returns its static
// type; each path calls it after any index expressions, so the store instruction finds the indexes
// and the value together on the stack.
void CodeCompiler::Store(const TfrxXMLItem& d, const ValueFn& value)
{
    At(d, [&] {
        // A designator whose first child is not a name node, such as one opened by ADDRESSOF,
        // cannot be written to.
        if (d.ChildCount() == 0 || !IsTag(d.ChildAt(0), "node"))
            NotAssignable();
        const int n = d.ChildCount();
        // Steps back over trailing index lists to the last name, never past child 0. For a.b[1,2]
        // the children are node a, node b, expr, expr: last ends at 1 and trailing holds the two
        // exprs.
        int last = n - 1;
        while (last > 0 && IsTag(d.ChildAt(last), "expr"))
            --last;
        Args trailing;
        for (int k = last + 1; k < n; ++k)
            trailing.push_back(&d.ChildAt(k));
        // No member part: the designator is a single name plus its indexes.
        if (last == 0) {
            StorePlain(d.ChildAt(0), trailing, value);
            return;
        }
        // DesignatorPart handles the children before last and gives the object's static type; the
        // member at last receives the value.
        const StaticType object = DesignatorPart(d, last, true);
        StoreOnObject(object, &d.ChildAt(last), trailing, value);
    });
}

void CodeCompiler::StorePlain(const TfrxXMLItem& node, const Args& args, const ValueFn& value)
{
    At(node, [&] {
        const std::string name = node.GetAttr("text");
        // Inside a function its own name stands for its result.
        if (FRoutine && FRoutine->resultSlot >= 0 && args.empty() && SameText(name, FFunctionName)) {
            StoreLocal(FRoutine->resultSlot, FLevel, FRoutine->decl.result, value);
            return;
        }
        Resolved r = Resolve(name);
        switch (r.kind) {
        // A name found on a WITH object is a member of that object: PushWith puts the object
        // first, so StoreOnObject finds it on the stack.
        case Resolved::Kind::WithMember:
            PushWith(r.with);
            StoreOnObject(FWith[static_cast<std::size_t>(r.with)].type, &node, args, value);
            return;
        // The WITH object has no known type, so it is treated as Variant and the member is set by
        // name.
        case Resolved::Kind::WithUnknown:
            PushWith(r.with);
            StoreOnObject({ScriptType::Variant}, &node, args, value);
            return;
        case Resolved::Kind::Missing:
            // An unknown name is declared implicitly only when declareVars is set; otherwise
            // Undeclared reports it.
            if (!FSettings.declareVars)
                Undeclared(name);
            r.symbol = DeclareImplicit(name);
            break;
        case Resolved::Kind::Symbol:
            break;
        }
        StoreSymbol(r.symbol, args, value);
    });
}

// Locals and variables are stored whole or by index. An object symbol can be stored only by index,
// and any other kind is not assignable.
void CodeCompiler::StoreSymbol(const Symbol& s, const Args& args, const ValueFn& value)
{
    const int n = static_cast<int>(args.size());
    switch (s.kind) {
    case Symbol::Kind::Local:
        if (args.empty()) {
            StoreLocal(s.slot, s.level, s.type, value);
        } else {
            CompileIndexes(args, s.lowBounds);
            if (value().type == ScriptType::None)
                Incompatible();
            // Pops the n indexes and the value, so a[i, j] = x has stack effect -3. The last
            // operand is FLevel minus the local's level, which is 0 inside its own routine.
            Emit(Op::StoreIndexedLocal, s.slot, n, -(n + 1), FLevel - s.level);
        }
        return;
    case Symbol::Kind::Variable:
        if (args.empty()) {
            CheckAssignable(s.type, value().type);
            // Add registers the variable in the output's table and returns the operand. The store
            // pops only the value.
            Emit(Op::StoreVar, Add(FOut.FVariables, s.variable), 0, -1);
        } else {
            CompileIndexes(args, s.lowBounds);
            if (value().type == ScriptType::None)
                Incompatible();
            Emit(Op::StoreIndexedVar, Add(FOut.FVariables, s.variable), n, -(n + 1));
        }
        return;
    case Symbol::Kind::Object: {
        if (args.empty())
            NotAssignable();
        // Pushes the object itself, so Obj[1] = x goes through StoreOnObject with no member,
        // ending at its default indexed property.
        CompiledCode::ObjectRef ref{s.name, s.object, {}, s.component != nullptr};
        ref.component.Set(s.component);
        Emit(Op::PushObject, Add(FOut.FObjects, std::move(ref)));
        StoreOnObject({ScriptType::Object, s.cls}, nullptr, args, value);
        return;
    }
    default:
        NotAssignable();
    }
}

// Checks the value against the slot's type, then pops just the value. The last operand counts
// levels up from the current routine.
void CodeCompiler::StoreLocal(int slot, int level, ScriptType type, const ValueFn& value)
{
    CheckAssignable(type, value().type);
    Emit(Op::StoreLocal, slot, 0, -1, FLevel - level);
}

// The object is on the stack: its member (indexed or not) gets the value,
// or, without a member, the object itself is indexed.
void CodeCompiler::StoreOnObject(StaticType t, const TfrxXMLItem* member, const Args& args, const ValueFn& value)
{
    const int n = static_cast<int>(args.size());
    // p needs a setter and exactly as many indexes as given; indexCount 2 with one index throws
    // NotEnoughParams. The store pops the object, the n indexes and the value: -(n + 2).
    const auto storeIndexed = [&](const ScriptProperty& p) {
        if (!p.set)
            NotAssignable();
        if (args.size() != p.indexCount)
            throw Exception(args.size() < p.indexCount ? evalmsg::NotEnoughParams : evalmsg::TooManyParams);
        CompileIndexes(args, {});
        CheckAssignable(p.type, value().type);
        Emit(Op::SetScriptProp, Add(FOut.FScriptProps, &p), n, -(n + 2));
    };
    // A member without indexes tries a published property first, then a script property, which
    // must then take no index. When no class is known, any member is set by name.
    if (member && args.empty()) {
        At(*member, [&] {
            const std::string name = member->GetAttr("text");
            if (t.type == ScriptType::Object && t.cls) {
                if (const TPropInfo* p = t.cls->FindProperty(name)) {
                    if (p->Kind() == TPropKind::Object)
                        NotAssignable();
                    const StaticType v = value();
                    // A set takes its members as an array: [fsBold, fsItalic].
                    if (!(p->Kind() == TPropKind::Set && v.type == ScriptType::Array))
                        CheckAssignable(PropType(*p).type, v.type);
                    Emit(Op::SetProp, Add(FOut.FProps, p), 0, -2);
                    return;
                }
                if (const ScriptProperty* sp = FindScriptProperty(*t.cls, name))
                    return storeIndexed(*sp);
                Undeclared(name);
            }
            // Without a known class only Object or Variant can take a named member. SetMember pops
            // the object and the value.
            if (t.type != ScriptType::Object && t.type != ScriptType::Variant)
                Incompatible();
            if (value().type == ScriptType::None)
                Incompatible();
            Emit(Op::SetMember, Add(FOut.FNames, name), 0, -2);
        });
        return;
    }
    // With indexes, a script property that takes indexes uses them itself. Otherwise the type
    // Member returns becomes the object that the indexes apply to.
    if (member) {
        if (t.type == ScriptType::Object && t.cls)
            if (const ScriptProperty* sp = FindScriptProperty(*t.cls, member->GetAttr("text"));
                sp && sp->indexCount > 0)
                return At(*member, [&] { storeIndexed(*sp); });
        t = Member(t, *member, {}, true);
    }
    if (args.empty())
        NotAssignable();
    // An object of known class is indexed through its default script property; a class without one
    // is Incompatible.
    if (t.type == ScriptType::Object && t.cls) {
        const ScriptProperty* d = FindDefaultScriptProperty(*t.cls);
        if (!d)
            Incompatible();
        return storeIndexed(*d);
    }
    // Otherwise an Object or Variant is indexed by SetIndex, which pops the object, n indexes and
    // the value.
    if (t.type != ScriptType::Object && t.type != ScriptType::Variant)
        NotAssignable();
    CompileIndexes(args, {});
    if (value().type == ScriptType::None)
        Incompatible();
    Emit(Op::SetIndex, 0, n, -(n + 2));
}

} // namespace orv
