-- wrk: the world-list request, each connection waiting 10 ms between requests, so 10 connections make
-- about 1,000 requests per second: the latency of a server that is not saturated.
wrk.method = "POST"
wrk.body = "table=useZephtrack&limit=30"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

function delay()
  return 10
end
