/*
 * Start schedules MyFun by its registered name, so the string given to Invoke must match the one
 * given to Operation.
 */
#include "game/flow/SplashScript.h"

#include "platform/engine/Engine.h"

const engine::ComponentType& SplashScript::StaticType() {
    static const auto type =
        engine::TypeBuilder<SplashScript>("SplashScript").Operation("MyFun", &SplashScript::MyFun).Build();
    return type;
}

void SplashScript::Start() {
    Invoke("MyFun", kSeconds);
}

void SplashScript::MyFun() {
    gameObject().engine().LoadScene("Menu");
}
