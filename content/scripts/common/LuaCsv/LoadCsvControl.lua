-- The scripts' own tables: the table step starts it on the root object and pushes 1025 to it.
function start()
  print("LoadCsvControl start")
end

function onmessage(pack)
  if pack.msgid == 1025 then
    print("LoadCsvControl 1025 arrived")
  end
end
