/*
 * Links the page to one stored C++ handler: window.spinshot passes its command through ccall to
 * the exported spinshot_page_command, which runs the handler and returns JSON text for the page to
 * parse.
 */
#include "platform/web/PageHooks.h"

#include <emscripten.h>

#include <utility>

namespace engine::web {

namespace {

PageCommandHandler& handler() {
    static PageCommandHandler current;
    return current;
}

// clang-format off
EM_JS(void, defineCommandFunction, (), {
    window.spinshot = function(command) {
        return JSON.parse(ccall('spinshot_page_command', 'string', ['string'], [command]));
    };
});

EM_JS(void, showNotice, (const char* text), {
    var notice = document.getElementById('failure');
    if (!notice) return;
    notice.textContent = UTF8ToString(text);
    notice.hidden = false;
});
// clang-format on

}  // namespace

void answerPageCommands(PageCommandHandler commands) {
    handler() = std::move(commands);
    defineCommandFunction();
}

void showFailure(const std::string& text) {
    showNotice(text.c_str());
}

}  // namespace engine::web

// Called by window.spinshot; the answer stays valid until the next command.
extern "C" EMSCRIPTEN_KEEPALIVE const char* spinshot_page_command(const char* command) {
    // Static because the pointer outlives this call; ccall copies the text into a JavaScript
    // string before returning.
    static std::string answer;
    const engine::web::PageCommandHandler& commands = engine::web::handler();
    // Calling an empty std::function would fail, so that case gets an error object.
    answer = commands ? commands(command) : R"({"ok": false, "error": "the game has not started"})";
    return answer.c_str();
}
