-- Loading-scene script, started by the table step when this file exists.
local started = 0
function Start()
  started = started + 1
end
