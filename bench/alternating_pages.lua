-- wrk script: every connection asks for the person page and the address form page in turn, as a
-- site's users moving between the two do.
local paths = {"/people/1", "/people/1/address"}
local sent = 0

function request()
  sent = sent + 1
  return wrk.format("GET", paths[sent % 2 + 1])
end
