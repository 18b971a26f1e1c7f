-- wrk script: each thread stops once it has had the number of responses given after "--", so
-- that a run sends a known number of requests (give as many threads as connections).
local limit = 0
local seen = 0

function init(args)
  limit = tonumber(args[1]) or 0
end

function response(status, headers, body)
  seen = seen + 1
  if limit > 0 and seen >= limit then
    wrk.thread:stop()
  end
end
