#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "com/brevant/behavior/Attribute.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/Script.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"

// Listens to every attribute of every game behaviour made while it is armed,
// from the moment the behaviour is made, and holds each field to the last
// value its listeners heard. It compares every watched field at every
// announcement of any of them and at every checkpoint the test calls, so a
// write that changes a field without being announced is caught before the
// next announcement anywhere, not only at the end of the step. A failure
// names the behaviour, the attribute, both values and the two announcements
// the silent write lies between; failures are kept until flush, so that they
// are not lost in output a test captures.
//
// Arming swaps the factory of each game behaviour class in the class
// registry for one that makes the script and then watches it; disarming puts
// the classes back as they were.
class AnnounceWatch {
public:
    using Script = com::brevant::behavior::Script;

    // One attribute of one script: what its listeners last heard.
    struct Attr {
        std::string field;
        const rt::FieldInfo* info = nullptr;
        rt::Dynamic heard;
        int calls = 0;
        // Announcements of a value other than the one heard before.
        int changes = 0;
        bool reported = false;
    };
    struct Watched {
        std::weak_ptr<Script> script;
        std::string className;
        std::vector<Attr> attrs;
        // Our listener on the first attribute: gone once the owner let its listeners go.
        rt::Function sentinel;
        // The values the data configures are taken once the behaviour has its wrapper.
        bool settled = false;
        bool gone = false;
        std::string who() const {
            auto s = script.lock();
            std::string name = s && s->wrapper ? s->wrapper->name : std::string("?");
            return className + " (behaviour " + name + ")";
        }
    };

    AnnounceWatch() : state_(std::make_shared<State>()) {}
    ~AnnounceWatch() { disarm(); }
    AnnounceWatch(const AnnounceWatch&) = delete;
    AnnounceWatch& operator=(const AnnounceWatch&) = delete;

    // Every registered class under the game's package that derives from the
    // script class and declares attributes; register the classes first.
    void arm() {
        const rt::Class* scriptClass = rt::findClassForType(typeid(Script));
        ASSERT_TRUE(scriptClass);
        for (const std::string& name : rt::classNames()) {
            if (name.rfind("scripts.", 0) != 0) continue;
            const rt::Class* found = rt::findClass(name);
            if (!found || !found->isA(scriptClass) || found->attributes().empty()) continue;
            // The registry made every class mutable; findClass hands them out read-only.
            auto* cls = const_cast<rt::Class*>(found);
            auto original = std::make_shared<rt::Class>(*cls);
            saved_.emplace_back(cls, original);
            std::weak_ptr<State> weak = state_;
            cls->setFactory([weak, original](const rt::Args& args) {
                rt::Ref<rt::Object> made = original->create(args);
                auto st = weak.lock();
                if (auto script = std::dynamic_pointer_cast<Script>(made); st && script) watchScript(st, script);
                return made;
            });
            ++armedClasses_;
        }
    }
    void disarm() {
        for (auto& [cls, original] : saved_) *cls = *original;
        saved_.clear();
    }
    int armedClasses() const { return armedClasses_; }

    // Watches a script made before arming (or outside the registry).
    void watch(const rt::Ref<Script>& script) { watchScript(state_, script); }

    // What the test is doing now, named in failures ("frame 212", ...).
    void setMoment(const std::string& moment) { state_->moment = moment; }
    // Compares every watched field with what was heard.
    void check(const std::string& when) { checkAll(*state_, nullptr, when); }
    // Reports what the checks found since the last flush, one failure each.
    void flush() {
        for (const std::string& f : state_->failures) ADD_FAILURE() << f;
        state_->failures.clear();
    }

    // Announcements heard of an attribute of a behaviour class (short or full name).
    int heard(const std::string& cls, const std::string& field) const {
        int n = 0;
        for (const auto& w : state_->watched)
            if (matches(w->className, cls))
                for (const Attr& a : w->attrs)
                    if (a.field == field) n += a.calls;
        return n;
    }
    // Announcements that changed the attribute's value.
    int changed(const std::string& cls, const std::string& field) const {
        int n = 0;
        for (const auto& w : state_->watched)
            if (matches(w->className, cls))
                for (const Attr& a : w->attrs)
                    if (a.field == field) n += a.changes;
        return n;
    }
    int heardFrom(const std::string& cls) const {
        int n = 0;
        for (const auto& w : state_->watched)
            if (matches(w->className, cls))
                for (const Attr& a : w->attrs) n += a.calls;
        return n;
    }
    // Every class watched so far, by full name.
    std::set<std::string> classesWatched() const {
        std::set<std::string> out;
        for (const auto& w : state_->watched) out.insert(w->className);
        return out;
    }
    int announcements() const { return state_->announcements; }

    // The same kind and value: the quick look, before the conversions.
    static bool same(const rt::Dynamic& a, const rt::Dynamic& b) {
        using T = rt::Dynamic::Type;
        if (a.type() != b.type()) return false;
        switch (a.type()) {
            case T::Null: return true;
            case T::Bool: return a.boolValue() == b.boolValue();
            case T::Int: return a.intValue() == b.intValue();
            case T::Float: return a.floatValue() == b.floatValue();
            case T::String: return a.stringValue() == b.stringValue();
            default: return a.identity() == b.identity();
        }
    }

    // The watched field and the value heard agree in the field's own terms.
    static bool agree(const rt::Dynamic& heard, const rt::Dynamic& now) {
        if (now.isBool()) return heard.toFlag() == now.toFlag();
        if (now.isNumber()) {
            double a = heard.toNumber(), b = now.toNumber();
            return a == b || (std::isnan(a) && std::isnan(b));
        }
        if (now.isString() || now.isNull())
            return heard.isNull() ? now.isNull() || now.toText().empty() : heard.toText() == now.toText();
        return heard == now;
    }

private:
    struct State {
        std::vector<std::unique_ptr<Watched>> watched;
        std::string moment = "start";
        std::string lastAnnounced;
        int announcements = 0;
        // Found while the program's output may be captured; reported by flush.
        std::vector<std::string> failures;
    };

    static bool matches(const std::string& full, const std::string& cls) {
        return full == cls || full == "scripts." + cls;
    }

    static std::string show(const rt::Dynamic& v) {
        if (v.isString()) return "\"" + v.toText() + "\"";
        if (v.isNull()) return "null";
        if (v.isNumber() || v.isBool()) return v.toText();
        return v.toText() + " (a " + std::string(v.isArray() ? "list" : "value") + ")";
    }

    static void watchScript(const std::shared_ptr<State>& st, const rt::Ref<Script>& script) {
        const rt::Class* cls = script->getClass();
        if (!cls) return;
        auto w = std::make_unique<Watched>();
        w->script = script;
        w->className = cls->name();
        std::set<std::string> seen;
        for (const rt::AttributeInfo& a : cls->attributes()) {
            if (!seen.insert(a.fieldName).second) continue;
            const rt::FieldInfo* info = cls->findField(a.fieldName);
            if (!info) continue;
            w->attrs.push_back({a.fieldName, info, info->get(*script), 0, 0, false});
        }
        if (w->attrs.empty()) return;
        Watched* raw = w.get();
        std::weak_ptr<State> weak = st;
        for (std::size_t i = 0; i < raw->attrs.size(); ++i) {
            rt::Function fn([weak, raw, i](const rt::Args& args) {
                if (auto s = weak.lock()) announced(*s, *raw, i, args.empty() ? rt::Dynamic() : args[0]);
                return rt::Dynamic();
            });
            if (i == 0) raw->sentinel = fn;
            script->addPropertyChangeListener(raw->attrs[i].field, rt::Dynamic(), fn);
        }
        st->watched.push_back(std::move(w));
    }

    static void announced(State& st, Watched& w, std::size_t i, const rt::Dynamic& value) {
        std::string what = w.className + "." + w.attrs[i].field;
        checkAll(st, &w.attrs[i], "before " + what + " was announced");
        if (!agree(w.attrs[i].heard, value)) ++w.attrs[i].changes;
        w.attrs[i].heard = value;
        ++w.attrs[i].calls;
        ++st.announcements;
        st.lastAnnounced = std::move(what);
    }

    // The data's configured values, written by name before the behaviour's
    // init, are what its listeners would have been told of had they listened.
    static void settle(Watched& w, Script& s) {
        w.settled = true;
        auto values = s.wrapper->attributes;
        if (!values) return;
        for (const auto& [key, v] : values->entries()) {
            auto a = v.objectAs<com::brevant::behavior::Attribute>();
            if (!a || a->hidden) continue;
            std::string field = s.toInternalName(a->fieldName);
            for (Attr& at : w.attrs) {
                if (at.field != field) continue;
                static const std::set<std::string> plain = {"int",     "float",  "number",         "bool",
                                                            "boolean", "color",  "control",        "effect",
                                                            "animation", "game-attribute", "text"};
                at.heard = plain.count(a->type) ? a->getRealValue() : at.info->get(s);
            }
        }
    }

    // The listeners are still there: a behaviour whose actor ended has had them taken.
    static bool listening(const Watched& w, Script& s) {
        if (!s.checkProperties || !s.propertyChangeListeners) return false;
        auto list = s.propertyChangeListeners->get(w.attrs[0].field).array();
        return list && list->indexOf(rt::Dynamic(w.sentinel)) >= 0;
    }

    static void checkAll(State& st, const Attr* announcing, const std::string& when) {
        for (auto& wp : st.watched) {
            Watched& w = *wp;
            if (w.gone) continue;
            auto s = w.script.lock();
            if (!s) {
                w.gone = true;
                continue;
            }
            if (!w.settled) {
                // Still being made: the wrapper comes before the data's values.
                if (!s->wrapper) continue;
                settle(w, *s);
            }
            for (Attr& a : w.attrs) {
                if (&a == announcing || a.reported) continue;
                rt::Dynamic now = a.info->get(*s);
                if (same(a.heard, now)) continue;
                if (agree(a.heard, now)) {
                    // Kept in the field's own terms, so the next look is a plain comparison.
                    a.heard = std::move(now);
                    continue;
                }
                if (!listening(w, *s)) {
                    w.gone = true;
                    break;
                }
                a.reported = true;
                st.failures.push_back(w.who() + "." + a.field + " holds " + show(now) +
                                      " but its listeners last heard " + show(a.heard) + ": written unannounced " +
                                      (st.lastAnnounced.empty() ? "before any announcement"
                                                                : "after " + st.lastAnnounced + " was announced") +
                                      " and " + when + " (" + st.moment + ")");
            }
        }
    }

    std::shared_ptr<State> state_;
    std::vector<std::pair<rt::Class*, std::shared_ptr<rt::Class>>> saved_;
    int armedClasses_ = 0;
};
