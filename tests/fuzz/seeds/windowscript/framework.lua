gDialogWidth = 400; gDialogHeight = 90
c = table.concat(Color(255, 0, 0, 51), ',')
d = DistributeX(3)
local a = GetClosure(function(x, y) return x .. y end, 'a', 1)
DumpTable({ a = a(), d = d })
