-- wrk script: score posts. Each request posts a random player among twice as many as were seeded
-- (so about half update a seeded player and half add a new one) with a random level from 0 to 9999.
-- Player names are spelled as in PlayerNames.h: "P" and five letters, player i in base 26.
local writeCode = os.getenv("LEADERBOARD_WRITE_CODE")
local players = tonumber(os.getenv("LEADERBOARD_PLAYERS")) * 2
local letters = "abcdefghijklmnopqrstuvwxyz"

local function playerName(index)
    local name = ""
    for _ = 1, 5 do
        local digit = index % 26
        name = letters:sub(digit + 1, digit + 1) .. name
        index = math.floor(index / 26)
    end
    return "P" .. name
end

local threads = 0
function setup(thread)
    threads = threads + 1
    thread:set("seed", threads)
end

function init()
    math.randomseed(seed * 7919 + os.time())
end

function request()
    local path = "/lb/" .. writeCode .. "/add-pipe/" .. playerName(math.random(0, players - 1)) .. "/" ..
        math.random(0, 9999)
    return wrk.format("GET", path)
end

function done(summary, latency)
    local failed = summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.status +
        summary.errors.timeout
    io.write(string.format("RESULT requests/s=%.0f p50=%.2fms p99=%.2fms failed=%d\n",
        summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
        latency:percentile(99) / 1000, failed))
end
