// spinshot in a browser page: the page's animation frames run the game from here on.
#include "app/web/WebGame.h"
#include "platform/web/BrowserMainLoop.h"

int main() {
    static WebGame game;  // lives as long as the page
    engine::web::BrowserMainLoop::run([] { return game.frame(); });
}
