-- wrk script: counts the answers other than 200 OK (a redirect to the sign-in form is one, which
-- wrk itself does not count as an error) and prints their number at the end, "not ok: N".
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  not_ok = 0
end

function response(status, headers, body)
  if status ~= 200 then
    not_ok = not_ok + 1
  end
end

function done(summary, latency, requests)
  local total = 0
  for _, thread in ipairs(threads) do
    total = total + thread:get("not_ok")
  end
  io.write(string.format("not ok: %d\n", total))
end
