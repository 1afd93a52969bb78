// A throwaway program that proves the browser toolchain: SDL2 window and GL ES 3 (WebGL 2) context,
// SDL2_ttf text from a preloaded font, SDL2_mixer playing a WAV made in memory, a Box2D world,
// SQLite on IDBFS (/save) surviving a reload, nlohmann-json with exceptions, glm.
// Each tap changes the clear colour and adds a row to the database. The page reads window.proofState.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Everything the program knows, in one global, because the frame callback and the two functions
// called from JavaScript take no arguments.
struct Proof {
    SDL_Window* window = nullptr;
    int width = 0, height = 0;  // drawable pixels
    GLuint program = 0, vao = 0, vbo = 0, texture = 0;
    int textW = 0, textH = 0;
    Mix_Chunk* beep = nullptr;
    b2World world{b2Vec2(0.0f, -10.0f)};
    b2Body* ball = nullptr;
    // Null until the first frame after fsReady is set; taps before that are counted but not
    // stored.
    sqlite3* db = nullptr;
    bool fsReady = false, saving = false;
    // taps starts at 0 on each page load, while savedRows is the table's row count and so includes
    // rows from earlier loads; it is -1 when counting failed.
    int taps = 0, savedRows = 0, frames = 0, beeps = 0;
    std::string lastInput = "none", journalMode, glVersion, audio = "closed", jsonCheck;
    nlohmann::json errors = nlohmann::json::array();
};
Proof proof;

// Publishes the state for the test page as window.proofState.
void publish() {
    nlohmann::json state = {
        {"frames", proof.frames},
        {"taps", proof.taps},
        {"savedRows", proof.savedRows},
        {"saving", proof.saving},
        {"fsReady", proof.fsReady},
        {"dbOpen", proof.db != nullptr},
        {"lastInput", proof.lastInput},
        {"journalMode", proof.journalMode},
        {"gl", proof.glVersion},
        {"audio", proof.audio},
        {"beeps", proof.beeps},
        {"json", proof.jsonCheck},
        {"ballY", proof.ball ? proof.ball->GetPosition().y : 0.0f},
        {"drawable", {proof.width, proof.height}},
        {"errors", proof.errors},
    };
    // The text from dump() lives until the end of this statement, which is long enough because the
    // script runs and copies it at once.
    EM_ASM({ window.proofState = JSON.parse(UTF8ToString($0)); }, state.dump().c_str());
}

// Only records the problem: the program goes on, and the page finds the text under errors with the
// next publish.
void fail(const std::string& what) {
    proof.errors.push_back(what);
    SDL_Log("proof: %s", what.c_str());
}

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) fail("shader did not compile");
    return shader;
}

// Builds the shader program, the text texture and its quad. It needs the GL context, TTF_Init and
// the drawable size first. If the font or the text fails, texture stays 0 and frame draws no quad.
void setUpText() {
    // GLSL ES 3.00 proves the context really is WebGL 2.
    const char* vs =
        "#version 300 es\nlayout(location=0) in vec4 p; uniform mat4 m; out vec2 uv;\n"
        "void main(){ uv = p.zw; gl_Position = m * vec4(p.xy, 0.0, 1.0); }";
    const char* fs =
        "#version 300 es\nprecision mediump float; in vec2 uv; uniform sampler2D t;\n"
        "out vec4 c; void main(){ c = texture(t, uv); }";
    proof.program = glCreateProgram();
    glAttachShader(proof.program, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(proof.program, compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(proof.program);

    TTF_Font* font = TTF_OpenFont("/assets/DejaVuSans.ttf", proof.height / 24);
    if (!font) return fail(std::string("TTF_OpenFont: ") + TTF_GetError());
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Spinshot: tap!", SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!text) return fail(std::string("TTF_Render: ") + TTF_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(text);
    proof.textW = rgba->w;
    proof.textH = rgba->h;
    glGenTextures(1, &proof.texture);
    glBindTexture(GL_TEXTURE_2D, proof.texture);
    // SDL may pad its rows, so GL is given the row length in pixels: pitch is in bytes, four to a
    // pixel. It goes back to 0 below so that later uploads are not affected.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The default minifying filter expects mipmaps; without them or this setting the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    SDL_FreeSurface(rgba);

    // One quad near the top, centred, in pixel coordinates.
    float x = (proof.width - proof.textW) / 2.0f, y = proof.height / 10.0f;
    float w = proof.textW, h = proof.textH;
    // Four corners of x, y, u, v in triangle strip order. y grows downwards here, so the first row
    // of the text (v = 0) lands at the top.
    float quad[] = {x, y, 0, 0, x + w, y, 1, 0, x, y + h, 0, 1, x + w, y + h, 1, 1};
    glGenVertexArrays(1, &proof.vao);
    glBindVertexArray(proof.vao);
    glGenBuffers(1, &proof.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, proof.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Position and texture coordinates travel as one vec4 that the shader splits. The vertex array
    // remembers this layout, so frame only has to bind it.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// A short sine beep as a complete RIFF WAV in memory, loaded through SDL2_mixer's WAV reader.
void setUpSound() {
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0)
        return fail(std::string("Mix_OpenAudio: ") + Mix_GetError());
    proof.audio = "open";
    // A tenth of a second: 4410 samples, or 8820 bytes at two bytes each.
    const uint32_t rate = 44100, samples = rate / 10;
    std::vector<uint8_t> wav;
    // Bytes go out lowest first, the order RIFF requires, whatever the machine's own order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(uint8_t(v));
        wav.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    // This size leaves out the tag and the size field itself: 36 + 8820 = 8856 for a file of 8864
    // bytes.
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    // 880 Hz over 4410 samples makes 88 whole waves, so the tone starts and ends near zero and
    // does not click. Going through int16_t keeps the bit pattern of the negative samples.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 2 * M_PI * 880 / rate))));
    // The last argument makes SDL_mixer close the memory stream. The chunk holds its own samples,
    // so wav may go out of scope afterwards.
    proof.beep = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!proof.beep) fail(std::string("Mix_LoadWAV_RW: ") + Mix_GetError());
}

void exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(proof.db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        fail(std::string("sqlite: ") + (message ? message : "?"));
        sqlite3_free(message);
    }
}

int countRows() {
    sqlite3_stmt* statement = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(proof.db, "SELECT COUNT(*) FROM taps", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        rows = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return rows;
}

// Called from frame only after fsReady, since the file kept from an earlier visit has to be in
// /save before SQLite opens or creates one there.
void openDatabase() {
    if (sqlite3_open_v2("/save/proof.db", &proof.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return fail("sqlite3_open_v2 failed");
    // The game asks for WAL; record what SQLite grants here.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(proof.db, "PRAGMA journal_mode = WAL", -1, &statement, nullptr);
    // The text belongs to the statement, so it is copied into journalMode before the finalize.
    if (sqlite3_step(statement) == SQLITE_ROW)
        proof.journalMode = (const char*)sqlite3_column_text(statement, 0);
    sqlite3_finalize(statement);
    exec("CREATE TABLE IF NOT EXISTS taps (id INTEGER PRIMARY KEY, at_ms INTEGER)");
    proof.savedRows = countRows();
}

void onTap(const char* kind) {
    ++proof.taps;
    proof.lastInput = kind;
    // Mix_PlayChannel gives -1 when no channel is free, so beeps can fall behind taps.
    if (proof.beep && Mix_PlayChannel(-1, proof.beep, 0) >= 0) ++proof.beeps;
    if (!proof.db) return;
    exec(("INSERT INTO taps (at_ms) VALUES (" + std::to_string(SDL_GetTicks()) + ")").c_str());
    proof.savedRows = countRows();
    // Persist to IndexedDB; the page sees saving=false once the browser has stored it.
    proof.saving = true;
    // With false, syncfs copies from memory to IndexedDB. It returns at once and calls back later,
    // which is why saving is set before it.
    EM_ASM({
        FS.syncfs(
            false, function(err) {
                if (err) console.error('syncfs', err);
                _proof_saved();
            });
    });
}

// One pass per browser frame: input, database, physics, drawing, then publish, so that the page
// sees the state after this frame's taps.
void frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_FINGERDOWN) onTap("finger");
        // Mouse events that SDL made from a touch are already counted above.
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID) onTap("mouse");
    }
    if (proof.fsReady && !proof.db) openDatabase();
    // The step is fixed, whatever the real time between frames: at 120 frames a second the ball
    // falls twice as fast. It is not drawn; only its height is published.
    proof.world.Step(1.0f / 60.0f, 8, 3);

    static const float palette[][3] = {{0.10f, 0.20f, 0.60f}, {0.80f, 0.30f, 0.10f}, {0.10f, 0.60f, 0.25f}};
    // The colours go round with the taps: the fourth gives index 1, the same as the first.
    const float* c = palette[proof.taps % 3];
    glViewport(0, 0, proof.width, proof.height);
    glClearColor(c[0], c[1], c[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (proof.texture) {
        // Bottom is the height and top is 0, which puts the origin at the top left, as the quad's
        // pixel coordinates expect.
        glm::mat4 m = glm::ortho(0.0f, float(proof.width), float(proof.height), 0.0f);
        glUseProgram(proof.program);
        glUniformMatrix4fv(glGetUniformLocation(proof.program, "m"), 1, GL_FALSE, glm::value_ptr(m));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(proof.vao);
        glBindTexture(GL_TEXTURE_2D, proof.texture);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    SDL_GL_SwapWindow(proof.window);
    if (++proof.frames == 1) EM_ASM({ window.proofFirstFrameMs = performance.now(); });
    publish();
}

}  // namespace

extern "C" {
// Called from JavaScript as _proof_fs_ready, so it needs a plain C name and must be kept by the
// linker. It only sets a flag; the next frame opens the database.
EMSCRIPTEN_KEEPALIVE void proof_fs_ready() {
    proof.fsReady = true;
}
EMSCRIPTEN_KEEPALIVE void proof_saved() {
    proof.saving = false;
}
}

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) fail(SDL_GetError());
    // The attributes count only for windows created afterwards. ES 3.0 is what makes Emscripten
    // ask for a WebGL 2 context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    proof.window =
        SDL_CreateWindow("proof", 0, 0, int(cssW), int(cssH), SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!proof.window || !SDL_GL_CreateContext(proof.window))
        fail(std::string("GL context: ") + SDL_GetError());
    // On a high-density screen this exceeds the CSS size: 400 by 800 at a ratio of 2 gives 800 by
    // 1600. It must come before setUpText, which derives the font size and the quad from it.
    SDL_GL_GetDrawableSize(proof.window, &proof.width, &proof.height);
    proof.glVersion = (const char*)glGetString(GL_VERSION);

    if (TTF_Init() != 0) fail(TTF_GetError());
    setUpText();
    setUpSound();

    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;
    // No ground is created, so the ball keeps falling from 10, and a shrinking ballY shows that
    // the world is being stepped.
    ballDef.position.Set(0.0f, 10.0f);
    proof.ball = proof.world.CreateBody(&ballDef);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    proof.ball->CreateFixture(&circle, 1.0f);

    try {  // C++ exceptions are on (-fexceptions), as the game's JSON loading relies on them
        (void)nlohmann::json::parse("{broken");
        proof.jsonCheck = "no exception";
    } catch (const nlohmann::json::parse_error&) {
        proof.jsonCheck = "parse_error caught";
    }

    // IDBFS at /save: load what IndexedDB holds before SQLite opens its file.
    EM_ASM({
        FS.mkdir('/save');
        FS.mount(IDBFS, {}, '/save');
        FS.syncfs(
            true, function(err) {
                if (err) console.error('syncfs', err);
                _proof_fs_ready();
            });
    });
    // 0 leaves the pace to the browser's animation frames; 1 means the call does not return, so
    // nothing after it would run. Frames may start before the load from IndexedDB is finished,
    // hence the fsReady check in frame.
    emscripten_set_main_loop(frame, 0, 1);
}
