return function() coroutine.yield() error('late') end
