-- wrk: score posts, each from a new device id, counting the replies that are exactly "Done". The count is
-- printed as "DONE <n> OTHER <n>" so the runner can compare it with the rows in the database.
local threads = {}

function setup(thread)
  thread:set("tid", #threads)
  table.insert(threads, thread)
end

function init(args)
  counter = 0
  done_count = 0
  other_count = 0
  prefix = "bench" .. tid .. "r" .. (args[1] or "0") .. "n"
end

function request()
  counter = counter + 1
  local body = "table=useZephtrack&idUser=" .. prefix .. counter .. "&name=Bench+" .. counter ..
    "&avatar=Null&score=" .. counter .. "&country=US&win=" .. (counter % 2) .. "&lose=0&fail=0"
  return wrk.format("POST", "/PostScoreQR.php", {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end

function response(status, headers, body)
  if body == "Done" then
    done_count = done_count + 1
  else
    other_count = other_count + 1
  end
end

function done(summary, latency, requests)
  local d, o = 0, 0
  for _, t in ipairs(threads) do
    d = d + t:get("done_count")
    o = o + t:get("other_count")
  end
  io.write(string.format("DONE %d OTHER %d\n", d, o))
end
