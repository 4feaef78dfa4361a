/*
 * Checks the life of a MonoSingleton: how the instance is found, which object survives a
 * duplicate, and when the instance ends. Singleton state is static per type, so the cases use
 * types of their own and do not disturb each other. ObjectRef handles are used to ask whether an
 * object is still alive, since a raw pointer to a destroyed one could not be asked. LogCapture
 * must exist before the step whose message is checked.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "common/EngineFixture.h"
#include "common/MonoSingleton.h"
#include "platform/engine/Log.h"

using Brackle::Engine::GameObject;
using Brackle::Engine::LogCapture;
using Brackle::Engine::ObjectRef;
using Brackle::Singleton::MonoSingleton;

namespace {

// One type per test: singleton state lives per type for the whole process.
template <int N>
class TestManager : public MonoSingleton<TestManager<N>> {
public:
    int initializeCount = 0;

protected:
    // Counts the calls, so a test can see that an instance is set up exactly once.
    void Initialize() override { ++initializeCount; }
};

// Skips the creation step, so several can exist before anyone asks for the instance.
class QuietManager : public MonoSingleton<QuietManager> {
protected:
    void Awake() override {}
};

// Its OnDestroy forgets the base version.
class ForgetfulManager : public MonoSingleton<ForgetfulManager> {
protected:
    void OnDestroy() override {}
};

using SingletonTest = CommonTests::EngineFixture;

TEST_F(SingletonTest, SecondObjectDestroysItselfAndTheFirstKeepsWorking) {
    using M = TestManager<1>;
    LogCapture log;
    M* first = GameObject::Create("ManagerA")->AddComponent<M>();
    EXPECT_EQ(&M::Instance(), first);
    EXPECT_EQ(first->initializeCount, 1);

    GameObject* b = GameObject::Create("ManagerB");
    ObjectRef<GameObject> second = b;
    b->AddComponent<M>();
    // The duplicate is gone as soon as AddComponent returns, without waiting for a frame, so b
    // must not be used after that.
    EXPECT_FALSE(second.Alive());
    EXPECT_TRUE(log.Contains("Duplicate and not create TestManager<1> - destroy new"));

    // Gives any delayed clean-up of the duplicate time to run, in case it clears the instance.
    Frames(2);
    EXPECT_TRUE(M::IsAlive());
    EXPECT_EQ(&M::Instance(), first);
    EXPECT_EQ(first->initializeCount, 1);  // the duplicate's end did not reset the instance
}

TEST_F(SingletonTest, MissingInstanceFailsAndTheNextDuplicateReplacesTheOld) {
    using M = TestManager<2>;
    LogCapture log;
    EXPECT_FALSE(M::IsAlive());
    // This failed lookup, made before any object exists, is what sets the case apart from the
    // previous one: the next duplicate now replaces the old object instead of giving way.
    EXPECT_THROW(M::Instance(), std::runtime_error);
    EXPECT_TRUE(log.Contains("An instance of TestManager<2> is needed in the scene"));

    GameObject* a = GameObject::Create("Old");
    ObjectRef<GameObject> old = a;
    a->AddComponent<M>();
    M* fresh = GameObject::Create("New")->AddComponent<M>();
    EXPECT_TRUE(log.Contains("Duplicate and auto create TestManager<2> - destroy old"));
    EXPECT_FALSE(old.Alive());
    EXPECT_EQ(&M::Instance(), fresh);
    EXPECT_EQ(fresh->initializeCount, 1);

    // The replacement happens once; a later duplicate is the one that goes.
    GameObject* c = GameObject::Create("Third");
    ObjectRef<GameObject> third = c;
    c->AddComponent<M>();
    EXPECT_FALSE(third.Alive());
    EXPECT_TRUE(log.Contains("Duplicate and not create TestManager<2> - destroy new"));
    EXPECT_EQ(&M::Instance(), fresh);
}

TEST_F(SingletonTest, MoreThanOneAtLookupDestroysThemAll) {
    LogCapture log;
    ObjectRef<GameObject> a = GameObject::Create("First");
    ObjectRef<GameObject> b = GameObject::Create("Second");
    a->AddComponent<QuietManager>();
    b->AddComponent<QuietManager>();
    // The lookup throws at once, but the two objects are only checked as gone after a frame has
    // run.
    EXPECT_THROW(QuietManager::Instance(), std::runtime_error);
    EXPECT_TRUE(log.Contains("Something went really wrong - there should never be more than 1 singleton! Reopening "
                             "the scene might fix it.First | Second"));
    Frames(1);
    EXPECT_FALSE(a.Alive());
    EXPECT_FALSE(b.Alive());
    EXPECT_FALSE(QuietManager::IsAlive());
}

// The main thread takes a known instance without the lock; that shortcut must never outlive
// the object, even when its OnDestroy does not tell the base.
TEST_F(SingletonTest, AGoneInstanceIsNeverHandedOutOnAnyThread) {
    GameObject* a = GameObject::Create("Manager");
    auto* m = a->AddComponent<ForgetfulManager>();
    EXPECT_EQ(&ForgetfulManager::Instance(), m);
    ForgetfulManager* seen = nullptr;
    // A second thread cannot use the main thread's shortcut, so this covers the other path; join
    // makes reading seen afterwards well defined.
    std::thread([&] { seen = &ForgetfulManager::Instance(); }).join();
    EXPECT_EQ(seen, m);
    // Immediate, so no frame passes in which the instance could be cleared by other means before
    // the next lookup.
    Brackle::Engine::DestroyImmediate(a);
    EXPECT_FALSE(ForgetfulManager::IsAlive());
    EXPECT_THROW(ForgetfulManager::Instance(), std::runtime_error);
}

TEST_F(SingletonTest, DestructionAndQuitEndTheInstance) {
    using M = TestManager<3>;
    GameObject* a = GameObject::Create("Manager");
    a->AddComponent<M>();
    EXPECT_TRUE(M::IsAlive());
    // Unlike DestroyImmediate this takes effect with the next frame, hence the tick before the
    // checks.
    Brackle::Engine::Destroy(a);
    Frames(1);
    EXPECT_FALSE(M::IsAlive());
    EXPECT_THROW(M::Instance(), std::runtime_error);

    M* again = GameObject::Create("Manager")->AddComponent<M>();
    EXPECT_EQ(again->initializeCount, 1);  // a new instance initialises again
    LogCapture log;
    // Quitting ends the instance although its object has not been destroyed.
    runtime.SendApplicationQuit();
    EXPECT_TRUE(log.Contains("(Singleton) OnApplicationQuit"));
    EXPECT_FALSE(M::IsAlive());
}

TEST(SingletonTypeName, DropsNamespacesButNotTemplateArguments) {
    using Brackle::Singleton::Detail::ShortTypeName;
    EXPECT_EQ(ShortTypeName("f() [with T = Brackle::Quillory::Main::UserDataManager]"), "UserDataManager");
    // The name ends at the semicolon before the next template parameter, and only the namespaces
    // ahead of the angle bracket are cut: A::Pool<B::C> becomes Pool<B::C>, not C>.
    EXPECT_EQ(ShortTypeName("f() [with T = A::Pool<B::C>; U = int]"), "Pool<B::C>");
    EXPECT_EQ(ShortTypeName("f() [with T = Plain]"), "Plain");
}

}  // namespace
