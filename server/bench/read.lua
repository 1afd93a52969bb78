-- wrk script: ranking reads of the URL given to wrk (the board's /lb/<read code>/pipe); only reports.
function done(summary, latency)
    local failed = summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.status +
        summary.errors.timeout
    io.write(string.format("RESULT requests/s=%.0f p50=%.2fms p99=%.2fms failed=%d\n",
        summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
        latency:percentile(99) / 1000, failed))
end
