-- Loading-scene script, started by the table step when this file exists.
local started = false
function Start()
  started = true
end
