-- The pop-up layer's script: the table step starts it with the commands 1022, 282 and 283.
function start()
  print("AddOnePushWhenCloseShop start")
end

function onmessage(pack)
  print("AddOnePushWhenCloseShop message " .. pack.msgid)
end
