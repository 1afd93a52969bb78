#pragma once
// The page's ways into the running game. window.spinshot(command) answers one command of the app's
// (the scripted driver's, see app/ScriptDriver.h) as parsed JSON, for the browser test and for looking
// into a game from the browser's console; a failure to start is shown in the page's notice.
#include <functional>
#include <string>

namespace engine::web {

// Answers one command line with JSON text.
using PageCommandHandler = std::function<std::string(const std::string& command)>;

// window.spinshot(command) calls `handler` from now on.
void answerPageCommands(PageCommandHandler handler);
// Shows `text` in the page's element with the id "failure", if it has one.
void showFailure(const std::string& text);

}  // namespace engine::web
